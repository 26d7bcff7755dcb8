#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "game/data/DeviceData.h"
#include "game/data/UserData.h"

namespace {

using Tromlet::DeviceData;
using Tromlet::UserData;

// The shop's catalogue: 8 balls, then 2 fields, then 5 trails, with the prices in row order.
UserData::Catalogue ShopCatalogue() {
    return {8, 2, 5, {0, 0, 500, 1000, 2000, 50, 100, 5000, 0, 3000, 0, 200, 400, 800, 1600}};
}

TEST(UserDataTest, NewPlayerGetsOneUnlockEntryPerCatalogueRowOfEachKind) {
    UserData user("player@example.com", ShopCatalogue());
    EXPECT_EQ(user.UserId, "player@example.com");
    EXPECT_EQ(user.IsBallUnlock, (std::vector<bool>{true, true, false, false, false, false, false, false}));
    // Entries are decided by the rows at the same positions from the top of the whole catalogue.
    EXPECT_EQ(user.isFieldUnlock, (std::vector<bool>{true, true}));
    EXPECT_EQ(user.isTrailUnlock, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(user.CurrentBall, 0);
    EXPECT_EQ(user.CurrentField, 0);
    EXPECT_EQ(user.CurrentTrail, 0);
    EXPECT_EQ(user.TutorialStatus, 0);
    EXPECT_EQ(user.LastPlaySeconds, 0);
    EXPECT_EQ(user.TotalDollar, 0);
    EXPECT_EQ(user.HitGoalGate, 0);

    UserData noTrails("", {3, 1, 0, {0, 10, 20, 0}});
    EXPECT_TRUE(noTrails.isTrailUnlock.empty());
    EXPECT_EQ(noTrails.IsBallUnlock.size(), 3u);
    EXPECT_EQ(noTrails.isFieldUnlock, std::vector<bool>{true});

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
    UserData user("id", {1, 1, 1, {0}});
    user.LastPlaySeconds = 5'000'000'000;
    EXPECT_EQ(engine::RecordToText(user),
              R"({"UserId":"id","TutorialStatus":0,"LastPlaySeconds":5000000000,"TromletCoin":0,"PlayTime":0,)"
              R"("TotalDollar":0,"LeaderboardGoal":0,"goal":0,"longGoal":0,"crossbarGoal":0,"longCrossbarGoal":0,)"
              R"("dribbleGoal":0,"TotalGoalScored":0,"Dribble":0,"HitGoalGate":0,"IsBallUnlock":[true],)"
              R"("isFieldUnlock":[true],"isTrailUnlock":[true],"CurrentField":0,"CurrentTrail":0,"CurrentBall":0})");
}

TEST(UserDataTest, ReadingMatchesMembersByNameAndLeavesMissingOnesEmpty) {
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
    EXPECT_FLOAT_EQ(device.SFX, 0.7f);
    EXPECT_EQ(device.IsConsentData, false);
    device.SetDefault();
    DeviceData expected;
    expected.BGM = 1;
    expected.SFX = 1;
    expected.Language = 10;
    EXPECT_EQ(device, expected);
    EXPECT_FALSE(device.IsConsentData.has_value());
}

}  // namespace
