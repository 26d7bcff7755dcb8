#pragma once
#include <array>
#include <string>

namespace engine {
class Localization;
}

namespace Tromlet {

// Text and number formatting for labels.
class UtilText {
public:
    // Millions, billions, trillions.
    static inline const std::array<const char*, 3> SingleUnit{"M", "B", "T"};
    // The letters of the larger units, repeated as the numbers grow.
    static inline const std::array<char, 26> RepeatableUnit{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i',
                                                           'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
                                                           's', 't', 'u', 'v', 'w', 'x', 'y', 'z'};

    // Whole numbers with "," between thousands up to 999,999; above that the number in units
    // ("1 M", "1.235 M" with decimals, "1 a", "1 aa", "1 3a"). decimalNumber other than 0 keeps up
    // to three decimals in unit form.
    static std::string FormatNumber(double number, int decimalNumber);
    // "HH : MM : SS" of the duration, whole days dropped.
    static std::string FormatResearchTime(long long seconds);
    // Whole hours from 7200 s, whole minutes from 120 s, else seconds, followed by the translated
    // unit ("Game/Hours", "Game/Minutes", "Game/Seconds") after one space.
    static std::string FormatTimeUnit(long long seconds);
    static std::string FormatTimeUnit(long long seconds, const engine::Localization& localization);
    // " +13%" for 12.6, "-5%" for -5, "0%" for anything that rounds to zero.
    static std::string FormatPercentage(double value);
    // A space before each capital that starts a new word: "NoPlayServices" gives "No Play Services".
    static std::string SeparateCapital(const std::string& text);

private:
    static std::string WithThousands(long long whole);
    static std::string UnitNumber(double value, bool withDecimals);
    static std::string FormatTimeUnit(long long seconds, const engine::Localization* localization);
};

}  // namespace Tromlet
