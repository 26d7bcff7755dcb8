/*
 * Pins the text and numbers of the game's enums: Name gives a value's declared name, Values lists
 * the named values in order, and a value without a name comes out as its number in decimal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/Enum.h"

namespace {

using Tromlet::Enum;

TEST(EnumTest, NamesAreTheDeclaredNamesUsedInAssetAddresses) {
    std::vector<std::string> fonts;
    for (Enum::Font font : Enum::Values<Enum::Font>()) fonts.push_back("Font_" + Enum::Name(font));
    // Comparing whole vectors checks order and count as well as spelling, so adding, renaming or
    // reordering a font fails here.
    EXPECT_EQ(fonts, (std::vector<std::string>{"Font_Calibri", "Font_Arial", "Font_SuperMario256"}));
    EXPECT_EQ("Icon_" + Enum::Name(Enum::Icon::TromletCoin), "Icon_TromletCoin");

    std::vector<std::string> sounds;
    for (Enum::Sound sound : Enum::Values<Enum::Sound>()) sounds.push_back(Enum::Name(sound));
    EXPECT_EQ(sounds, (std::vector<std::string>{"MainBGM", "ClickButton", "CloseButton", "GoalSound", "DollarPopup",
                                                "Shoot", "Dribble", "HitCrossbar", "GameOver", "Play", "Countdown",
                                                "KeeperSave"}));
    // A sound's number must equal its place in the list, from 0 without gaps: Shoot, the sixth
    // entry, is 5.
    for (size_t i = 0; i < Enum::Values<Enum::Sound>().size(); ++i) {
        EXPECT_EQ(static_cast<int>(Enum::Values<Enum::Sound>()[i]), static_cast<int>(i));
    }
    EXPECT_EQ(Enum::Name(Enum::AudioSource::SFX), "SFX");
    EXPECT_EQ(Enum::Name(Enum::PlayerPref::Device), "Device");
    EXPECT_EQ(Enum::Name(Enum::TutorialStatus::Done), "Done");
    EXPECT_EQ(static_cast<int>(Enum::Scene::Game), 1);
}

TEST(EnumTest, ValuesWithoutANameGiveTheirNumber) {
    EXPECT_TRUE(Enum::Values<Enum::AnalyticsEvent>().empty());
    EXPECT_TRUE(Enum::Values<Enum::TutorialTrigger>().empty());
    // With no names listed for this enum, the cast 3 matches nothing and falls back to its digits.
    EXPECT_EQ(Enum::Name(static_cast<Enum::AnalyticsEvent>(3)), "3");
    // The directions start at 1: 0 is no direction.
    EXPECT_EQ(Enum::Name(Enum::SelectDirection::Left), "Left");
    EXPECT_EQ(static_cast<int>(Enum::SelectDirection::Down), 4);
    EXPECT_EQ(Enum::Name(static_cast<Enum::SelectDirection>(0)), "0");
}

}  // namespace
