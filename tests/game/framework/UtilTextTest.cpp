/*
 * Pins the exact text and numbers that the formatting, collection and callback helpers return,
 * mostly at the values where their result changes form. Most tests call static functions and need
 * no world. The time unit tests do need one, because their words come from a `Localization`
 * component that is reached through the player data owner. They therefore write a language file,
 * rebuild the component from it and assign it to the owner before they format anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/text/Localization.h"
#include "game/data/DataSelf.h"
#include "game/framework/Extension.h"
#include "game/framework/HelperUtil.h"
#include "game/framework/Util.h"
#include "game/framework/UtilText.h"
#include "game/popups/Translate.h"
#include "tests/game/framework/HubTestWorld.h"

namespace {

using Tromlet::Extension;
using Tromlet::Util;
using Tromlet::UtilText;

// Below a million the number is grouped with commas; from there each factor of 1000 moves one unit
// on. After T come letters: 1e15 is a, and 1e90 is 25 steps later, so z. The next round doubles
// the letter (aa), and the one after writes a count, so 1e171, 52 steps past a, is 3a. The unit is
// picked before rounding, which is why 999999999 reads 1000 M and not 1 B. With decimals set to 1,
// up to three places show and trailing zeros are dropped.
TEST(UtilTextTest, FormatNumberPicksTheUnitFromTheMagnitude) {
    struct Case {
        double number;
        int decimals;
        std::string expected;
    } cases[] = {
        {0, 0, "0"},
        {999, 0, "999"},
        {999999, 0, "999,999"},
        {999999, 1, "999,999"},  // decimals only show in unit form
        {1000000, 0, "1 M"},
        {1234567, 0, "1 M"},
        {1234567, 1, "1.235 M"},
        {1500000, 1, "1.5 M"},
        {999999999, 0, "1000 M"},
        {1e9, 0, "1 B"},
        {1e12, 0, "1 T"},
        {12.5e12, 1, "12.5 T"},
        {1e15, 0, "1 a"},
        {1e18, 0, "1 b"},
        {1e90, 0, "1 z"},
        {1e93, 0, "1 aa"},
        {1e171, 0, "1 3a"},
    };
    for (const Case& c : cases) EXPECT_EQ(UtilText::FormatNumber(c.number, c.decimals), c.expected) << c.number;
}

TEST(UtilTextTest, DurationsAndPercentages) {
    EXPECT_EQ(UtilText::FormatResearchTime(3725), "01 : 02 : 05");
    // Whole days are dropped, not carried into the hours: 3725 seconds is 1 h 2 min 5 s with or
    // without the extra 86400.
    EXPECT_EQ(UtilText::FormatResearchTime(86400 + 3725), "01 : 02 : 05");
    EXPECT_EQ(Util::TimeFormatMinuteSecond(125), "02:05");
    EXPECT_EQ(Util::TimePadding(7, 3), "007");
    // The width is a minimum, so a longer number is never cut.
    EXPECT_EQ(Util::TimePadding(1234, 2), "1234");

    // A gain has a space before its plus sign, a loss has none before its minus.
    EXPECT_EQ(UtilText::FormatPercentage(12.6), " +13%");
    EXPECT_EQ(UtilText::FormatPercentage(-5), "-5%");
    EXPECT_EQ(UtilText::FormatPercentage(0), "0%");
    // The sign follows the rounded value: 0.4 rounds to 0 and so gets no plus.
    EXPECT_EQ(UtilText::FormatPercentage(0.4), "0%");
}

TEST(UtilTextTest, SeparateCapitalStartsAWordAtEachCapitalFollowedByASmallLetter) {
    EXPECT_EQ(UtilText::SeparateCapital("NoPlayServices"), "No Play Services");
    EXPECT_EQ(UtilText::SeparateCapital("ServerLoginError"), "Server Login Error");
    // Only the R is followed by a small letter, so the run of capitals before it stays together as
    // one word.
    EXPECT_EQ(UtilText::SeparateCapital("HTTPRequest"), "HTTP Request");
    EXPECT_EQ(UtilText::SeparateCapital("GPGS"), "GPGS");
    EXPECT_EQ(UtilText::SeparateCapital(""), "");
}

class TimeUnitTest : public HubTestWorld {};

// Phrases come from the lookup the player data owner holds, not from whichever lookup a search of
// the scenes meets first; without an owner they read empty.
TEST_F(TimeUnitTest, PhrasesComeFromTheLookupOfThePlayerDataOwner) {
    // Both files hold the same keys with different words, so the answer shows which lookup was
    // asked.
    Write("stray/English.json", R"({"Popup/Ok": "stray", "Game/Seconds": "stray"})");
    Write("text/English.json", R"({"Popup/Ok": "OK", "Game/Seconds": "sec"})");
    auto& stray = world->CreateObject("Stray").Add<engine::Localization>();
    stray.SetDirectory((root / "stray").string());
    ASSERT_TRUE(stray.Rebuild());
    EXPECT_EQ(Tromlet::Translate("Popup/Ok"), "") << "no owner yet";

    auto& owned = world->CreateObject("Owned").Add<engine::Localization>();
    owned.SetDirectory((root / "text").string());
    ASSERT_TRUE(owned.Rebuild());
    // This assignment is what connects the phrases to a lookup; rebuilding the component alone
    // does not.
    Tromlet::DataSelf::GetInstance()->Localization = &owned;
    EXPECT_EQ(Tromlet::Translate("Popup/Ok"), "OK");
    EXPECT_EQ(UtilText::FormatTimeUnit(5), "5 sec");
}

TEST_F(TimeUnitTest, FormatTimeUnitSwitchesUnitsAtTwoHoursAndTwoMinutes) {
    Write("text/English.json", R"({"Game/Hours": "hours", "Game/Minutes": "min", "Game/Seconds": "sec"})");
    auto& localization = world->CreateObject("Lookup").Add<engine::Localization>();
    localization.SetDirectory((root / "text").string());
    ASSERT_TRUE(localization.Rebuild());
    Tromlet::DataSelf::GetInstance()->Localization = &localization;

    EXPECT_EQ(UtilText::FormatTimeUnit(7200), "2 hours");
    // The division truncates: 7199 / 60 is 119.98 and shows as 119. Both limits belong to the
    // larger unit, as 7200 and 120 show.
    EXPECT_EQ(UtilText::FormatTimeUnit(7199), "119 min");
    EXPECT_EQ(UtilText::FormatTimeUnit(120), "2 min");
    EXPECT_EQ(UtilText::FormatTimeUnit(119), "119 sec");
}

TEST(ExtensionTest, CollectionAndTextHelpers) {
    std::vector<int> numbers{3, 1, 2};
    EXPECT_EQ(Extension::ToString(numbers), "3,1,2");
    std::vector<std::shared_ptr<std::string>> names{std::make_shared<std::string>("a"), nullptr,
                                                    std::make_shared<std::string>("c")};
    // A null entry becomes empty text but keeps its separators, so positions are preserved.
    EXPECT_EQ(Extension::ToString(names), "a,,c");

    EXPECT_EQ(Extension::ClosestTo(std::vector<int>{10, 4, 6}, 5), 4);  // a tie goes to the earliest
    // An empty list has no closest value and answers INT_MAX, so callers must be ready for that
    // number.
    EXPECT_EQ(Extension::ClosestTo(std::vector<int>{}, 5), INT_MAX);

    EXPECT_EQ(Extension::ToUpperFirst("home"), "Home");
    EXPECT_EQ(Extension::ToUpperFirst(""), "");
    EXPECT_EQ(Extension::ToInt('7'), 7);
    EXPECT_EQ(Extension::ToInt(std::string("-42")), -42);
    // Text that is not a number throughout gives 0, the same result as a real zero.
    EXPECT_EQ(Extension::ToInt(std::string("4x")), 0);
    EXPECT_EQ(Extension::ToInt(std::string("")), 0);

    std::vector<int> deck(50);
    for (int i = 0; i < 50; ++i) deck[i] = i;
    std::vector<int> shuffled = deck;
    Extension::Shuffle(shuffled);
    // Checks that no element is lost or doubled. The order itself is random and may even equal the
    // original, so it is not tested.
    EXPECT_TRUE(std::is_permutation(deck.begin(), deck.end(), shuffled.begin()));
}

TEST(HelperUtilTest, SplitNumberAndLoopActionBatch) {
    EXPECT_EQ(Tromlet::Helper::SplitNumber(1203), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(Tromlet::Helper::SplitNumber(0), (std::vector<int>{0}));
    // Digits come most significant first; a negative number yields no digits at all.
    EXPECT_TRUE(Tromlet::Helper::SplitNumber(-5).empty());

    int runs = 0;
    Tromlet::Helper::LoopActionBatch([&] { ++runs; }, 3);
    // A null action is skipped, so the count stays at 3.
    Tromlet::Helper::LoopActionBatch(nullptr, 3);
    EXPECT_EQ(runs, 3);
    // The target range comes first, then the source range, then the value: 150 is halfway through
    // 100 to 200, so halfway through 0 to 10. Values outside the source range are clamped to the
    // nearer end.
    EXPECT_EQ(Util::MapToNewRange(0, 10, 100, 200, 150), 5);
    EXPECT_EQ(Util::MapToNewRange(0, 10, 100, 200, 50), 0);
    EXPECT_EQ(Util::MapToNewRange(0, 10, 100, 200, 250), 10);
}

TEST(UtilTest, ExecuteCallbackClearsTheReferenceBeforeTheCall) {
    std::function<void(int)> callback;
    int seen = 0;
    std::function<void(int)> replacement = [&](int v) { seen = -v; };
    // Assigning to `callback` here replaces the variable while its old function is still running.
    // Clearing it after the call instead of before would wipe out the replacement.
    callback = [&](int v) {
        seen = v;
        callback = replacement;  // re-stored while running: kept
    };
    Util::ExecuteCallback(callback, 5);
    EXPECT_EQ(seen, 5);
    ASSERT_TRUE(callback);
    Util::ExecuteCallback(callback, 5);
    EXPECT_EQ(seen, -5);
    // The replacement does not store itself again, so the reference stays empty after its run.
    EXPECT_FALSE(callback);
    Util::ExecuteCallback(callback, 6);  // unset: nothing
    EXPECT_EQ(seen, -5);

    std::string guid = Util::GetNewGUID();
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(guid, Util::GetNewGUID());
}

}  // namespace
