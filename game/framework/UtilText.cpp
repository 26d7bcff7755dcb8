/*
 * Turns numbers, durations and names into display text. FormatNumber chooses by size between
 * grouped digits, a single unit and repeated letters, and leaves the digits to WithThousands and
 * UnitNumber. Two of the FormatTimeUnit overloads lead to the third, which takes a pointer and
 * leaves the unit text empty when it is null.
 */
#include "game/framework/UtilText.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/World.h"
#include "engine/text/Localization.h"
#include "game/data/DataSelf.h"

namespace Tromlet {
namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Number formats round halves away from zero.
long long RoundAway(double value) { return static_cast<long long>(std::llround(value)); }

}  // namespace

std::string UtilText::WithThousands(long long whole) {
    // The sign is taken off first; counted as a digit, it would turn -123 into "-,123".
    bool negative = whole < 0;
    std::string digits = std::to_string(negative ? -whole : whole);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: for 1234567 at i = 1
        // and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string UtilText::UnitNumber(double value, bool withDecimals) {
    if (!withDecimals) return std::to_string(RoundAway(value));
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", std::round(value * 1000.0) / 1000.0);
    std::string out = text;
    // The decimal point stops the trimming, so zeros of the whole part survive: "1.500" becomes
    // "1.5", and "10.000" becomes "10." and then "10".
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out;
}

std::string UtilText::FormatNumber(double number, int decimalNumber) {
    const bool withDecimals = decimalNumber != 0;
    // Below 1 (and for negative numbers) the logarithm says nothing useful: plain form.
    int e = number >= 1 ? static_cast<int>(std::trunc(std::log10(number))) : 0;
    if (e <= 5) return WithThousands(RoundAway(number));
    if (e <= 14) {
        // Three powers of ten share a unit: e of 6 to 8 gives k = 0, 9 to 11 gives 1 and 12 to 14
        // gives 2. So 2500000 is divided by 10^6 and reads 2.5, or 3 without decimals.
        int k = (e - 6) / 3;
        return UnitNumber(number / std::pow(10.0, 3 * k + 6), withDecimals) + " " + SingleUnit[k];
    }
    // The letter moves on every three powers and starts over after 26 letters, which is 78 powers.
    // d = 3 gives the second letter once, d = 78 the first letter twice. From the third round the
    // count is written as a number: d = 156 gives "3" and the first letter.
    int d = e - 15;
    int q = d / 3;
    int count = d / 78 + 1;
    char letter = RepeatableUnit[q % 26];
    std::string suffix = count >= 3 ? std::to_string(count) + letter : std::string(count, letter);
    return UnitNumber(number / std::pow(10.0, 3 * q + 15), withDecimals) + " " + suffix;
}

// Whole days are dropped: 90061 seconds, a day and 01:01:01, gives "01 : 01 : 01".
std::string UtilText::FormatResearchTime(long long seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld : %02lld : %02lld", (seconds / 3600) % 24, (seconds / 60) % 60,
                  seconds % 60);
    return text;
}

std::string UtilText::FormatTimeUnit(long long seconds, const engine::Localization& localization) {
    return FormatTimeUnit(seconds, &localization);
}

std::string UtilText::FormatTimeUnit(long long seconds) {
    // Before the phrase table is up the unit reads empty, as any unknown phrase does.
    DataSelf* owner = DataSelf::Existing();
    return FormatTimeUnit(seconds, owner ? owner->Localization.Get() : nullptr);
}

std::string UtilText::FormatTimeUnit(long long seconds, const engine::Localization* localization) {
    auto phrase = [localization](const char* key) { return localization ? localization->Get(key) : std::string{}; };
    // Hours and minutes are used from two upwards, and remainders are dropped: 7199 gives 119
    // minutes, and 119 stays in seconds.
    if (seconds >= 7200) return std::to_string(seconds / 3600) + " " + phrase("Game/Hours");
    if (seconds >= 120) return std::to_string(seconds / 60) + " " + phrase("Game/Minutes");
    return std::to_string(seconds) + " " + phrase("Game/Seconds");
}

std::string UtilText::FormatPercentage(double value) {
    // The sign is chosen after rounding, so 0.4 and -0.4 both give "0%".
    long long rounded = RoundAway(value);
    if (rounded > 0) return " +" + std::to_string(rounded) + "%";
    if (rounded < 0) return "-" + std::to_string(-rounded) + "%";
    return "0%";
}

std::string UtilText::SeparateCapital(const std::string& text) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < text.size(); ++i) {
        // A capital opens a word only when a character other than a capital follows, which keeps
        // runs together: "HTTPServer" gives "HTTP Server", while "PlanB" stays whole.
        bool startsWord = i > 0 && IsCapital(text[i]) && i + 1 < text.size() && !IsCapital(text[i + 1]);
        if (startsWord) parts.emplace_back();
        parts.back() += text[i];
    }
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) joined += (i ? " " : "") + parts[i];
    return joined;
}

}  // namespace Tromlet
