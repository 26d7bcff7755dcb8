// The browser build reads and writes floating-point numbers with the portable stand-ins; here they
// are held to the standard library's own answers, case by case.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/NumberChars.h"

namespace {

namespace pc = engine::portable_chars;

template <typename T>
std::string StdText(T value) {
    char text[64];
    auto r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

template <typename T>
std::string PortableText(T value) {
    char text[64];
    auto r = pc::ToChars(text, text + sizeof text, value);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(text, r.ptr);
}

// Significant digits of a number's text (the mantissa's digits, without leading zeros).
int Digits(const std::string& text) {
    std::string mantissa = text.substr(0, text.find_first_of("eE"));
    int digits = 0;
    bool leading = true;
    for (char c : mantissa) {
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++digits;
    }
    // Trailing zeros of a whole number ("100000") are not significant either.
    if (mantissa.find('.') == std::string::npos)
        for (auto it = mantissa.rbegin(); it != mantissa.rend() && *it == '0' && digits > 1; ++it) --digits;
    return digits;
}

TEST(NumberChars, PortableShortestTextReadsBackAndIsAsShortAsTheStandardOne) {
    const float floats[] = {0.1f, 1.0f / 3.0f, 100000.0f, 1e-7f, 3.4028235e38f, 1.17549435e-38f, -2.5f,
                            16777217.0f, 0.3f, 123456.789f, 0.0f};
    for (float v : floats) {
        std::string text = PortableText(v);
        float back = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(r.ec, std::errc{}) << text;
        EXPECT_EQ(back, v) << text;
        EXPECT_EQ(Digits(text), Digits(StdText(v))) << text << " against " << StdText(v);
    }
    const double doubles[] = {0.1, 1.0 / 3.0, 1e300, 5e-324, -123.456, 2.0 / 3.0, 9007199254740993.0};
    for (double v : doubles) {
        std::string text = PortableText(v);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, v) << text;
        EXPECT_EQ(Digits(text), Digits(StdText(v))) << text << " against " << StdText(v);
    }
}

TEST(NumberChars, PortableToCharsRefusesABufferTooSmall) {
    char text[3];
    auto r = pc::ToChars(text, text + sizeof text, 1.0f / 3.0f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

TEST(NumberChars, PortableFromCharsAcceptsAndStopsWhereTheStandardDoes) {
    const char* cases[] = {"1.5",   "-1.5e3", ".5",    "7.",    "1e",    "1e+",  "12abc", "0x1A",
                           " 1",    "+1",     "",      "-",     "abc",   "1e400", "-1e400", "inf",
                           "-inf",  "nan",    "1,5",   "3.4e38", "1e-400", "0.000000000000000000001"};
    for (const char* text : cases) {
        std::string s = text;
        const char* first = s.data();
        const char* last = s.data() + s.size();
        double expected = -7, got = -7;
        auto want = std::from_chars(first, last, expected);
        auto have = pc::FromChars(first, last, got);
        EXPECT_EQ(have.ec, want.ec) << "'" << s << "'";
        EXPECT_EQ(have.ptr - first, want.ptr - first) << "'" << s << "'";
        if (want.ec == std::errc{}) {
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(got)) << s;
            } else {
                EXPECT_EQ(got, expected) << "'" << s << "'";
            }
        } else {
            EXPECT_EQ(got, -7) << "a refused text leaves the value alone: '" << s << "'";
        }
    }
}

TEST(NumberChars, PortableFromCharsReadsAFloatAtItsOwnPrecision) {
    // Halfway cases where a read through a double and a cast would round a second time.
    const char* cases[] = {"1.00000005960464477550", "0.1", "3.4028235e38", "3.5e38", "1e-46"};
    for (const char* text : cases) {
        std::string s = text;
        float expected = -7, got = -7;
        auto want = std::from_chars(s.data(), s.data() + s.size(), expected);
        auto have = pc::FromChars(s.data(), s.data() + s.size(), got);
        EXPECT_EQ(have.ec, want.ec) << s;
        if (want.ec == std::errc{}) {
            EXPECT_EQ(got, expected) << s;
        }
    }
}

}  // namespace
