#include <gtest/gtest.h>

#include "HeadlessGame.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSystems.h"
#include "app/ExitCode.h"
#include "app/GameSetup.h"
#include "app/Runner.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "game/framework/PictureShelf.h"
#include "game/framework/Singleton.h"
#include "game/scenes/ScenePictures.h"

namespace {

struct Watched {
    int code = -1;
    int mostHeld = 0;
    int mostDecoded = 0;
    std::string lines;
};

// Watches the game's pictures at the end of every frame.
struct PictureWatch : engine::System {
    explicit PictureWatch(std::shared_ptr<Watched> into) : watched(std::move(into)) {}
    void EndFrame(engine::World& world) override {
        if (auto* shelf = world.GetSystem<Tromlet::PictureShelf>()) {
            watched->mostHeld = std::max(watched->mostHeld, shelf->Count());
            watched->mostDecoded = std::max(watched->mostDecoded, shelf->DecodedCount());
        }
    }
    std::shared_ptr<Watched> watched;
};

// The game as main() runs it, the autoplay bot playing one round, with a watch on its pictures.
Watched PlayARound(std::vector<std::string> extra) {
    scenario::TempDataDir data("kv-pictures");
    auto watched = std::make_shared<Watched>();
    kickvane::AppHooks hooks;
    hooks.addSystems = [watched](kickvane::RunContext& context) {
        kickvane::AddEngineSystems(context);
        kickvane::AddGame(context);
        context.world.AddSystem<PictureWatch>(watched);
    };
    std::vector<std::string> args = {"--headless", "--autoplay", "--rounds", "1", "--data-dir", data.Path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    testing::internal::CaptureStdout();
    watched->code = kickvane::RunCommandLine(args, hooks, out, err);
    watched->lines = testing::internal::GetCapturedStdout() + err.str();
    Tromlet::Singleton<>::Quitting = false;
    return *watched;
}

// A headless run that draws nothing decodes nothing: its pictures are only opened (their sizes
// read). One that saves screenshots decodes what it draws, no more.
TEST(PictureScenarioTest, AHeadlessRunDecodesOnlyWhatItDraws) {
    Watched undrawn = PlayARound({});
    ASSERT_EQ(undrawn.code, kickvane::ExitOk) << undrawn.lines;
    EXPECT_NE(undrawn.lines.find("round 1:"), std::string::npos) << undrawn.lines;
    EXPECT_GT(undrawn.mostHeld, 20);
    EXPECT_EQ(undrawn.mostDecoded, 0);

    scenario::TempDataDir shots("kv-picture-shots");
    Watched drawn = PlayARound({"--screenshot", "10:" + shots.Path().string() + "/round.png", "--seconds", "11"});
    ASSERT_EQ(drawn.code, kickvane::ExitOk) << drawn.lines;
    EXPECT_GT(drawn.mostDecoded, 5) << drawn.mostHeld;
    EXPECT_LT(drawn.mostDecoded, drawn.mostHeld);
}

// Every scene builder asking for one address gets the same picture while one is held.
TEST(PictureScenarioTest, ScenesShareOneCopyOfAPicture) {
    scenario::TempDataDir data("kv-shelf");
    engine::World world;
    scenario::AddSilentGameSystems(world, data.Path());
    scenario::RegisterGameWithDefaults(world);
    engine::Sprite first = Tromlet::ScenePicture(world, "Field_0");
    engine::Sprite second = Tromlet::ScenePicture(world, "Field_0");
    ASSERT_TRUE(first.Valid());
    EXPECT_EQ(first.GetPicture(), second.GetPicture());
    EXPECT_NE(Tromlet::ScenePicture(world, "Field_1").GetPicture(), first.GetPicture());
    Tromlet::Singleton<>::Quitting = false;
}

}  // namespace
