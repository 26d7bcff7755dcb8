#pragma once
#include <charconv>

namespace engine {

// std::to_chars and std::from_chars for float and double, as the standard says them (shortest text
// that reads back the same; plain decimal or exponent form, no leading '+' or white space, no
// locale), also where the standard library has them for integers only (the browser toolchain's).
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

// The stand-ins the four above use where the library lacks them; built everywhere, so the desktop's
// tests hold them to the standard library's answers.
namespace portable_chars {
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace portable_chars

}  // namespace engine
