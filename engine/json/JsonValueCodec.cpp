/*
 * Converts JSON numbers to and from C++ number types without silently wrapping or cutting off a
 * value, and words the errors when one doesn't fit. The readers check the stored kind first, then
 * the range, and cast last. Failures go through ThrowWrongType or ThrowOutOfRange, which use the
 * JsonPath to name the member at fault and tell its kind, not its value.
 */
#include "engine/json/JsonValueCodec.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "engine/core/NumberChars.h"

namespace engine::json_detail {
namespace {

const char* KindName(const JsonValue& json) {
    switch (json.type()) {
        case JsonValue::value_t::null: return "null";
        case JsonValue::value_t::boolean: return "a boolean";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned: return "an integer";
        case JsonValue::value_t::number_float: return "a number with a fraction";
        case JsonValue::value_t::string: return "a string";
        case JsonValue::value_t::array: return "an array";
        case JsonValue::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

std::string Where(const JsonPath& path) {
    std::string rendered = path.Render();
    return rendered.empty() ? "JSON value" : "member \"" + rendered + "\"";
}

// Doubles hold every integer up to 2^53 exactly; beyond that a whole-looking number may be rounded.
constexpr double ExactIntegerLimit = 9007199254740992.0;

// Accepts integers written as fractions or exponents: 3.0 and 1e3 pass, 2.5 is a wrong type. NaN
// fails the first test since it differs from itself, and infinity fails the second.
double WholeNumber(const JsonValue& json, const JsonPath& path) {
    double number = json.get<double>();
    if (std::trunc(number) != number) ThrowWrongType(path, "an integer", json);
    if (std::fabs(number) > ExactIntegerLimit) ThrowOutOfRange(path, "integer");
    return number;
}

}  // namespace

// Walks the parent links up to the root, which has no parent and renders as nothing. A null member
// marks an array element, so root, items, 2, name becomes items[2].name.
std::string JsonPath::Render() const {
    if (!parent) return "";
    std::string prefix = parent->Render();
    if (!member) return prefix + "[" + std::to_string(index) + "]";
    return prefix.empty() ? std::string(member) : prefix + "." + member;
}

// Never returns; the integer readers rely on that by ending with this call and no return value.
void ThrowWrongType(const JsonPath& path, const char* expected, const JsonValue& found) {
    throw JsonError(Where(path) + ": expected " + expected + ", found " + KindName(found));
}

void ThrowOutOfRange(const JsonPath& path, const char* kind) {
    throw JsonError(Where(path) + ": " + kind + " out of the field's range");
}

double FloatToJsonNumber(float value) {
    if (!std::isfinite(value)) return value;
    char text[64];
    auto written = ToChars(text, text + sizeof text, value);
    double number = value;
    FromChars(text, written.ptr, number);
    return number;
}

float JsonNumberToFloat(const JsonValue& json, const JsonPath& path) {
    double number = JsonNumberToDouble(json, path);
    // Checked before the cast, since converting a double beyond float's range is undefined; 1e39
    // is refused here.
    if (std::fabs(number) > std::numeric_limits<float>::max()) ThrowOutOfRange(path, "number");
    return static_cast<float>(number);
}

double JsonNumberToDouble(const JsonValue& json, const JsonPath& path) {
    if (!json.is_number()) ThrowWrongType(path, "a number", json);
    return json.get<double>();
}

std::int64_t JsonNumberToInt64(const JsonValue& json, const JsonPath& path) {
    // Must come first: is_number_integer is true for unsigned values too, and reading
    // 9223372036854775808 as signed would wrap to a negative number.
    if (json.is_number_unsigned()) {
        auto number = json.get<std::uint64_t>();
        if (!std::in_range<std::int64_t>(number)) ThrowOutOfRange(path, "integer");
        return static_cast<std::int64_t>(number);
    }
    if (json.is_number_integer()) return json.get<std::int64_t>();
    // WholeNumber limits the size to 2^53, so the cast fits.
    if (json.is_number_float()) return static_cast<std::int64_t>(WholeNumber(json, path));
    ThrowWrongType(path, "an integer", json);
}

std::uint64_t JsonNumberToUInt64(const JsonValue& json, const JsonPath& path) {
    if (json.is_number_unsigned()) return json.get<std::uint64_t>();
    if (json.is_number_integer()) {
        auto number = json.get<std::int64_t>();
        if (number < 0) ThrowOutOfRange(path, "integer");
        return static_cast<std::uint64_t>(number);
    }
    if (json.is_number_float()) {
        double number = WholeNumber(json, path);
        // Refused before the cast, as turning a negative double such as -1.0 into an unsigned
        // integer is undefined.
        if (number < 0) ThrowOutOfRange(path, "integer");
        return static_cast<std::uint64_t>(number);
    }
    ThrowWrongType(path, "an integer", json);
}

}  // namespace engine::json_detail
