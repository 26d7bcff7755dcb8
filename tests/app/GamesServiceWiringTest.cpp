/*
 * Checks which games service AddGamesService puts into a world: the headless twin when its third
 * argument is true, the desktop backend when it is false. The first two tests feed the service the
 * default settings and a scratch data directory, sign in, report a score and look at what was
 * written there. The last one compares the service's catalogue with the identifiers the game loads
 * for itself.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/EngineSystems.h"
#include "engine/core/World.h"
#include "engine/platform/LocalGamesService.h"
#include "engine/platform/Settings.h"
#include "game/framework/GPGSIds.h"

namespace {

namespace fs = std::filesystem;

// Read from disk on each call, so expected values come from the same defaults the service was
// given.
engine::Settings Defaults() { return engine::Settings::LoadFile(fs::path(KV_ASSET_DIR) / "settings.default.json"); }

struct Wiring : ::testing::Test {
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kv-games-app-XXXXXX";
        // mkdtemp overwrites the X's inside pattern, so dir can be taken from it only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Wiring, AHeadlessRunGetsTheTwinWithTheGamesLeaderboardAndAchievements) {
    engine::World world;
    kickvane::AddGamesService(world, Defaults(), true, dir, KV_ASSET_DIR);
    auto* twin = world.GetSystem<engine::HeadlessGamesService>();
    ASSERT_NE(twin, nullptr);
    // Asking by the base type must find this very object, not a second service beside it.
    EXPECT_EQ(world.GetSystem<engine::GamesService>(), twin);
    EXPECT_EQ(world.GetSystem<engine::DesktopGamesService>(), nullptr);
    const auto& catalogue = twin->Options().catalogue;
    // Fatal on failure, because the next check indexes the first leaderboard.
    ASSERT_EQ(catalogue.leaderboards.size(), 1u);
    EXPECT_EQ(catalogue.leaderboards[0].id, Defaults().GetString("gamesService.leaderboard_high_score"));
    EXPECT_EQ(catalogue.achievements.size(), 5u);
    EXPECT_FALSE(twin->Options().idTokenKey.empty()) << "the defaults carry a development key";

    // The twin writes nothing into the data directory.
    twin->Initialize();
    twin->SignIn(true, nullptr);
    world.Frame(1 / 60.0f);
    twin->ReportScore(3, catalogue.leaderboards[0].id, nullptr);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(Wiring, AWindowRunGetsTheDesktopBackendKeepingItsRecordInTheDataDirectory) {
    engine::World world;
    kickvane::AddGamesService(world, Defaults(), false, dir, KV_ASSET_DIR);
    auto* desktop = world.GetSystem<engine::DesktopGamesService>();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(world.GetSystem<engine::GamesService>(), desktop);
    EXPECT_EQ(desktop->Record().File(), dir / engine::GamesRecord::FileName);

    desktop->Initialize();
    desktop->SignIn(true, nullptr);
    // One frame passes before the sign-in is expected to have taken effect.
    world.Frame(1 / 60.0f);
    ASSERT_TRUE(desktop->IsSignedIn());
    EXPECT_EQ(desktop->GetEmail(), engine::LocalProfileAccount());
    desktop->ReportScore(3, desktop->Options().catalogue.leaderboards[0].id, nullptr);
    // The same steps that left the twin's directory empty must leave a record file here.
    EXPECT_TRUE(fs::is_regular_file(dir / engine::GamesRecord::FileName));
}

// Every identifier the game reports to is one the service knows; otherwise its reports would be
// refused and the pages would miss it.
TEST_F(Wiring, TheServiceKnowsEveryIdentifierTheGameUses) {
    using Tromlet::GPGSIds;
    engine::World world;
    auto& service = static_cast<engine::LocalGamesService&>(
        kickvane::AddGamesService(world, Defaults(), true, dir, KV_ASSET_DIR));
    // Must come before the lookups below, which read the game's static identifiers.
    GPGSIds::LoadSettings(Defaults());
    const auto& catalogue = service.Options().catalogue;
    EXPECT_NE(catalogue.FindLeaderboard(GPGSIds::leaderboard_high_score), nullptr);
    for (const std::string* id : {&GPGSIds::achievement_top_scorer, &GPGSIds::achievement_master_dribbler,
                                  &GPGSIds::achievement_crossbar_challenge, &GPGSIds::achievement_collector,
                                  &GPGSIds::achievement_talented}) {
        // A null result means the catalogue lacks the identifier, which is then printed.
        EXPECT_NE(catalogue.FindAchievement(*id), nullptr) << *id;
    }
}

}  // namespace
