/*
 * Checks the start values of the player and device records and how they turn into JSON text and
 * back. The catalogue helpers build shop rows together with their counts, and the UserData
 * constructor turns these into one unlock list per item kind. The JSON tests go through
 * engine::RecordToText and engine::RecordFromText, so the expected texts pin the save format: key
 * names, key order and how empty values are written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "game/data/DeviceData.h"
#include "game/data/UserData.h"

namespace {

using Tromlet::DeviceData;
using Tromlet::UserData;

// A catalogue from (kind, item, price) rows, counted by kind.
UserData::Catalogue CatalogueOf(std::vector<UserData::Catalogue::Row> rows) {
    // The counts are taken from the rows themselves, so a test catalogue cannot claim more or
    // fewer balls, fields or trails than it lists.
    UserData::Catalogue catalogue;
    for (const auto& row : rows) {
        if (row.Kind == ItemType::Ball) ++catalogue.BallRows;
        if (row.Kind == ItemType::Field) ++catalogue.FieldRows;
        if (row.Kind == ItemType::Trail) ++catalogue.TrailRows;
    }
    // The move comes last because the loop above still reads the rows.
    catalogue.Rows = std::move(rows);
    return catalogue;
}

// The shop's catalogue: 8 balls (the second one free), then 2 fields, then 5 trails.
UserData::Catalogue ShopCatalogue() {
    constexpr ItemType B = ItemType::Ball, F = ItemType::Field, T = ItemType::Trail;
    return CatalogueOf({{B, 0, 0}, {B, 1, 0}, {B, 2, 500}, {B, 3, 1000}, {B, 4, 2000}, {B, 5, 50}, {B, 6, 100},
                        {B, 7, 5000}, {F, 0, 0}, {F, 1, 3000}, {T, 0, 0}, {T, 1, 200}, {T, 2, 400}, {T, 3, 800},
                        {T, 4, 1600}});
}

TEST(UserDataTest, NewPlayerGetsOneUnlockEntryPerCatalogueRowOfEachKind) {
    UserData user("player@example.com", ShopCatalogue());
    EXPECT_EQ(user.UserId, "player@example.com");
    EXPECT_EQ(user.IsBallUnlock, (std::vector<bool>{true, true, false, false, false, false, false, false}));
    // Each entry is decided by the row of its own kind with its item number: the 3000-dollar pitch
    // and the paid trails stay locked although the balls at the same positions are free.
    EXPECT_EQ(user.isFieldUnlock, (std::vector<bool>{true, false}));
    EXPECT_EQ(user.isTrailUnlock, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(user.CurrentBall, 0);
    EXPECT_EQ(user.CurrentField, 0);
    EXPECT_EQ(user.CurrentTrail, 0);
    EXPECT_EQ(user.TutorialStatus, 0);
    EXPECT_EQ(user.LastPlaySeconds, 0);
    EXPECT_EQ(user.TotalDollar, 0);
    EXPECT_EQ(user.HitGoalGate, 0);

    // Rows found by item number, not by their place among the rows of their kind.
    constexpr ItemType B = ItemType::Ball, F = ItemType::Field;
    // Ball 2 is the first ball row but fills index 2, and it is the only free one, giving false,
    // false, true. Field 1 costs 0 and field 0 costs 5, giving false, true. With no trail rows the
    // trail list has no entries.
    UserData shuffled("", CatalogueOf({{F, 1, 0}, {B, 2, 0}, {B, 0, 10}, {B, 1, 20}, {F, 0, 5}}));
    EXPECT_EQ(shuffled.IsBallUnlock, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(shuffled.isFieldUnlock, (std::vector<bool>{false, true}));
    EXPECT_TRUE(shuffled.isTrailUnlock.empty());

    UserData empty;
    EXPECT_TRUE(empty.IsBallUnlock.empty());
    EXPECT_EQ(empty.UserId, "");
}

TEST(UserDataTest, OnlyStatusOneCountsAsDoneTutorial) {
    UserData user;
    EXPECT_FALSE(user.HasDoneTutorial());
    user.TutorialStatus = 2;
    EXPECT_FALSE(user.HasDoneTutorial());
    user.FinishTutorial();
    EXPECT_EQ(user.TutorialStatus, 1);
    EXPECT_TRUE(user.HasDoneTutorial());
}

TEST(UserDataTest, JsonHasEveryFieldInDeclarationOrderAndNotHasDoneTutorial) {
    UserData user("id", CatalogueOf({{ItemType::Ball, 0, 0}, {ItemType::Field, 0, 0}, {ItemType::Trail, 0, 0}}));
    // Five billion does not fit in 32 bits, so this also pins the wider range of LastPlaySeconds.
    user.LastPlaySeconds = 5'000'000'000;
    // The whole text is compared, so a renamed, added or reordered member fails here.
    EXPECT_EQ(engine::RecordToText(user),
              R"({"UserId":"id","TutorialStatus":0,"LastPlaySeconds":5000000000,"TromletCoin":0,"PlayTime":0,)"
              R"("TotalDollar":0,"LeaderboardGoal":0,"goal":0,"longGoal":0,"crossbarGoal":0,"longCrossbarGoal":0,)"
              R"("dribbleGoal":0,"TotalGoalScored":0,"Dribble":0,"HitGoalGate":0,"IsBallUnlock":[true],)"
              R"("isFieldUnlock":[true],"isTrailUnlock":[true],"CurrentField":0,"CurrentTrail":0,"CurrentBall":0})");
}

TEST(UserDataTest, ReadingMatchesMembersByNameAndLeavesMissingOnesEmpty) {
    // Null reads as an empty string or list, an absent TromletCoin stays 0, and the nested unknown
    // member is passed over. HasDoneTutorial in the text has no effect: the answer comes from
    // TutorialStatus, which is absent and so 0.
    auto user = engine::RecordFromText<UserData>(
        R"({"UserId":null,"TotalDollar":120,"goal":3,"IsBallUnlock":[true,false],"isTrailUnlock":null,)"
        R"("Unknown":{"a":1},"HasDoneTutorial":true})");
    EXPECT_EQ(user.UserId, "");
    EXPECT_EQ(user.TromletCoin, 0);
    EXPECT_EQ(user.TotalDollar, 120);
    EXPECT_EQ(user.goal, 3);
    EXPECT_EQ(user.IsBallUnlock, (std::vector<bool>{true, false}));
    EXPECT_TRUE(user.isTrailUnlock.empty());
    EXPECT_FALSE(user.HasDoneTutorial());
    // A wrong type, a whole number above 2147483647 and a number beyond the range of double each
    // throw instead of being cut to fit.
    EXPECT_THROW(engine::RecordFromText<UserData>(R"({"TotalDollar":"lots"})"), engine::JsonError);
    EXPECT_THROW(engine::RecordFromText<UserData>(R"({"TotalDollar":3000000000})"), engine::JsonError);
    EXPECT_THROW(engine::RecordFromText<UserData>(R"({"TotalDollar":1e999})"), engine::JsonError);
}

TEST(DeviceDataTest, DefaultsAreWrittenAsTheSaveFormatShowsThem) {
    DeviceData device;
    EXPECT_EQ(engine::RecordToText(device),
              R"({"BGM":0.0,"SFX":0.0,"Language":0,"ServerToken":"","IsConsentData":null})");
    device.SetDefault();
    EXPECT_EQ(engine::RecordToText(device),
              R"({"BGM":1.0,"SFX":1.0,"Language":10,"ServerToken":"","IsConsentData":null})");
}

TEST(DeviceDataTest, SetDefaultResetsARecordReadBackFromStorage) {
    auto device = engine::RecordFromText<DeviceData>(
        R"({"BGM":0.3,"SFX":0.7,"Language":14,"ServerToken":"token","IsConsentData":false})");
    // 0.7 has no exact binary form, hence the comparison with tolerance.
    EXPECT_FLOAT_EQ(device.SFX, 0.7f);
    // An empty optional does not equal false, so this also proves that the stored answer was read.
    EXPECT_EQ(device.IsConsentData, false);
    device.SetDefault();
    // Only three members differ from a fresh record, so the comparison shows that SetDefault also
    // clears the token and the consent answer.
    DeviceData expected;
    expected.BGM = 1;
    expected.SFX = 1;
    expected.Language = 10;
    EXPECT_EQ(device, expected);
    EXPECT_FALSE(device.IsConsentData.has_value());
}

}  // namespace
