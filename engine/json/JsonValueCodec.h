/*
 * Converts C++ values to and from JsonValue trees, choosing a branch by static type at compile
 * time. Write and Read call themselves again for what optionals, vectors and records hold, while
 * KvVisitJsonMembers supplies a record's member names and references. Reading passes down a chain
 * of JsonPath nodes, so an error can say where it arose. Reading also merges: record members that
 * the text leaves out, and plain members given null, keep the values they had.
 */
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Json.h"

// The per-type writing and reading behind ToJson and FromJson (JsonRecord.h). Not for direct use.
namespace engine::json_detail {

// Where a value sits in the tree being read; turned into text only when an error needs it.
struct JsonPath {
    // Points at the caller's node, often a temporary that dies when the nested Read returns, so a
    // path must not be kept beyond the call it was passed to.
    const JsonPath* parent = nullptr;
    const char* member = nullptr;  // null for an array element
    size_t index = 0;

    std::string Render() const;
};

[[noreturn]] void ThrowWrongType(const JsonPath& path, const char* expected, const JsonValue& found);
[[noreturn]] void ThrowOutOfRange(const JsonPath& path, const char* kind);

// The double whose shortest text is the float's shortest text, so 0.7f is written 0.7, not
// 0.699999988079071, and reads back as the same float.
double FloatToJsonNumber(float value);
float JsonNumberToFloat(const JsonValue& json, const JsonPath& path);
double JsonNumberToDouble(const JsonValue& json, const JsonPath& path);
// Integers, and numbers with a fraction of zero (some writers put 3.0 for 3), within 64 bits.
std::int64_t JsonNumberToInt64(const JsonValue& json, const JsonPath& path);
std::uint64_t JsonNumberToUInt64(const JsonValue& json, const JsonPath& path);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Depends on T so that the static_assert using it fires only when that branch is instantiated for
// an unsupported type.
template <class T>
inline constexpr bool AlwaysFalse = false;

// Used only to test whether a visit function exists for a type; it accepts a member of any type
// and does nothing with it.
struct ProbeVisitor {
    template <class M>
    void operator()(const char*, M&) const {}
};

// A struct given KV_JSON_RECORD; the visit function is found next to the struct.
template <class T>
concept JsonRecord = requires(T& record) { KvVisitJsonMembers(record, ProbeVisitor{}); };

// Decides what WriteRecord may leave out. Only an empty optional or a null JsonValue counts; 0, an
// empty string and an empty vector are still written.
template <class T>
bool IsNull(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        return value.is_null();
    } else {
        return false;
    }
}

template <class T>
JsonValue Write(const T& value, bool includeNulls);

template <class T>
JsonValue WriteRecord(const T& record, bool includeNulls) {
    JsonValue object = JsonValue::object();
    KvVisitJsonMembers(record, [&](const char* name, const auto& member) {
        // An empty optional gives no key at all here, or a key with null when includeNulls is set.
        // Vector elements are not filtered this way: {1, empty} becomes [1,null] in both cases, so
        // positions hold.
        if (includeNulls || !IsNull(member)) object[name] = Write(member, includeNulls);
    });
    return object;
}

template <class T>
JsonValue Write(const T& value, bool includeNulls) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return JsonValue(value);
    } else if constexpr (std::is_enum_v<T>) {
        // The number is stored, not the name, so renumbering an enum changes the meaning of text
        // already written.
        return JsonValue(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return JsonValue(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return JsonValue(FloatToJsonNumber(value));
    } else if constexpr (std::is_same_v<T, double>) {
        return JsonValue(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return JsonValue(value);
    } else if constexpr (IsOptional<T>::value) {
        return value ? Write(*value, includeNulls) : JsonValue(nullptr);
    } else if constexpr (IsVector<T>::value) {
        JsonValue array = JsonValue::array();
        for (const auto& element : value) array.push_back(Write<typename T::value_type>(element, includeNulls));
        return array;
    } else if constexpr (JsonRecord<T>) {
        return WriteRecord(value, includeNulls);
    } else {
        static_assert(AlwaysFalse<T>, "this type cannot be written as JSON; give a struct KV_JSON_RECORD");
    }
}

template <class T>
T ReadInteger(const JsonValue& json, const JsonPath& path) {
    // The number is fetched at 64 bits in the signedness of T and then narrowed. For an int8_t,
    // 127 passes and 128 throws instead of wrapping to -128.
    if constexpr (std::is_signed_v<T>) {
        std::int64_t number = JsonNumberToInt64(json, path);
        if (!std::in_range<T>(number)) ThrowOutOfRange(path, "integer");
        return static_cast<T>(number);
    } else {
        std::uint64_t number = JsonNumberToUInt64(json, path);
        if (!std::in_range<T>(number)) ThrowOutOfRange(path, "integer");
        return static_cast<T>(number);
    }
}

template <class T>
void Read(const JsonValue& json, T& out, const JsonPath& path);

template <class T>
void ReadRecord(const JsonValue& json, T& record, const JsonPath& path) {
    if (!json.is_object()) ThrowWrongType(path, "an object", json);
    // Keys in the text that the record does not name are ignored. Members are assigned one by one,
    // so when a later member throws, the earlier ones keep their new values.
    KvVisitJsonMembers(record, [&](const char* name, auto& member) {
        auto found = json.find(name);
        if (found != json.end()) Read(*found, member, JsonPath{&path, name, 0});
    });
}

template <class T>
void ReadVector(const JsonValue& json, T& out, const JsonPath& path) {
    if (!json.is_array()) ThrowWrongType(path, "an array", json);
    // Collected aside and moved in at the end, so a bad element leaves out untouched. The array
    // replaces the old contents: reading [1,2] over three elements leaves two.
    T elements;
    elements.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        // Starts from a fresh value, so a null for a plain element gives the default: [1,null,3]
        // read into a vector of int gives 1, 0, 3.
        typename T::value_type element{};
        Read(json[i], element, JsonPath{&path, nullptr, i});
        elements.push_back(std::move(element));
    }
    out = std::move(elements);
}

template <class T>
void Read(const JsonValue& json, T& out, const JsonPath& path) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        // Handled before the null test below, so a null in the text is stored rather than skipped.
        out = json;
    } else if constexpr (IsOptional<T>::value) {
        // This too must come before the general null test, or a null could not clear an optional.
        if (json.is_null()) {
            out.reset();
            return;
        }
        // Read into what is there, so a nested record keeps the members the text leaves out.
        auto value = out.value_or(typename T::value_type{});
        Read(json, value, path);
        // Assigned only once Read has returned, so a throw leaves the optional as it was.
        out = std::move(value);
    } else if (json.is_null()) {
        return;  // a plain member cannot hold null; it keeps its value
    } else if constexpr (std::is_same_v<T, bool>) {
        // bool is tested before the integral types because it is one of them and would otherwise
        // be read as a number.
        if (!json.is_boolean()) ThrowWrongType(path, "true or false", json);
        out = json.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        // Any number that fits the underlying type is accepted, whether or not an enumerator has
        // that value.
        out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(json, path));
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(json, path);
    } else if constexpr (std::is_same_v<T, float>) {
        out = JsonNumberToFloat(json, path);
    } else if constexpr (std::is_same_v<T, double>) {
        out = JsonNumberToDouble(json, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) ThrowWrongType(path, "a string", json);
        out = json.template get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        ReadVector(json, out, path);
    } else if constexpr (JsonRecord<T>) {
        ReadRecord(json, out, path);
    } else {
        static_assert(AlwaysFalse<T>, "this type cannot be read from JSON; give a struct KV_JSON_RECORD");
    }
}

}  // namespace engine::json_detail
