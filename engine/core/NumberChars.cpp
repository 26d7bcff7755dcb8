#include "engine/core/NumberChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

namespace {

// The fewest significant digits that read back as the same value, in the printf %g form.
template <typename T>
std::to_chars_result Shortest(char* first, char* last, T value, int mostDigits) {
    char text[64];
    int length = 0;
    for (int digits = 1; digits <= mostDigits; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        T back = sizeof(T) == sizeof(float) ? T(std::strtof(text, nullptr)) : T(std::strtod(text, nullptr));
        if (back == value || std::isnan(value)) break;
    }
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, size_t(length));
    return {first + length, std::errc{}};
}

// The standard's form only: an optional '-', then digits with an optional point and exponent, or
// inf / nan. strtod takes more (white space, '+', hexadecimal), so those are refused first.
template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // "0x1" reads as the zero before the x, as the standard's decimal form does.
        last = p + 1;
    }
    std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    // Read at the type's own precision: a float read through a double would be rounded twice.
    T number = sizeof(T) == sizeof(float) ? T(std::strtof(text.c_str(), &end)) : T(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = number;
    return {stop, std::errc{}};
}

}  // namespace

namespace portable_chars {
std::to_chars_result ToChars(char* first, char* last, float value) { return Shortest(first, last, value, 9); }
std::to_chars_result ToChars(char* first, char* last, double value) { return Shortest(first, last, value, 17); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}
}  // namespace portable_chars

#if defined(__cpp_lib_to_chars)

std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result ToChars(char* first, char* last, float value) { return portable_chars::ToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return portable_chars::ToChars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return portable_chars::FromChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return portable_chars::FromChars(first, last, value);
}

#endif

}  // namespace engine
