#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSystems.h"
#include "app/ExitCode.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AdsService.h"

namespace {

namespace fs = std::filesystem;

// Asks for one "video" as soon as it is ready and reports, once it is over, how many of the
// game's frames ran while it was under way.
struct AdProbe : engine::Component {
    int frames = 0, framesWhileShowing = 0;
    bool asked = false, reported = false;
    void OnFrame() override {
        ++frames;
        auto* ads = GetWorld().GetSystem<engine::AdsService>();
        if (!ads) return;
        if (frames == 1) ads->Initialize("1000001");
        if (!asked && ads->IsReady("video")) {
            asked = true;
            engine::Log::Info("probe: video ready");
            ads->Show("video");
        }
        if (asked && ads->IsShowing()) ++framesWhileShowing;
        if (asked && !ads->IsShowing() && !reported) {
            reported = true;
            engine::Log::Info("probe: " + std::to_string(framesWhileShowing) + " frames while showing");
        }
    }
};

// The harness with the app's own systems and a scene that asks for an advertisement.
class AdsRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kv-ads-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        hooks.addSystems = kickvane::AddEngineSystems;
        hooks.registerScenes = [](engine::World& world) {
            world.RegisterScene(0, "AdProbe", [](engine::Scene& scene) { scene.Create("Probe").Add<AdProbe>(); });
        };
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Settings(const std::string& ads) {
        std::string path = (dir / "settings.json").string();
        std::ofstream(path) << R"({"gameSecret":"0409596f72bb8e2fbe0e72386f57cc85","ads":)" << ads << "}";
        return path;
    }
    int Run(std::vector<std::string> args) {
        std::ostringstream out, err;
        return kickvane::RunCommandLine(args, hooks, out, err);
    }

    fs::path dir;
    kickvane::AppHooks hooks;
};

TEST_F(AdsRun, TheHeadlessRunEndsEachAdvertisementAsTheSettingsSayWhileTheGameStandsStill) {
    // The game's frames that run while an advertisement is under way are the one that asks for it,
    // those of its loading, and the one that takes in its start; none under the cover.
    struct Case {
        const char* ads;
        std::vector<std::string> lines;  // in the log, in this order
        const char* absent;
        bool screenshot;  // of the advertisement, two seconds into the run
    };
    const Case cases[] = {
        {R"({"readySeconds":0.5,"loadSeconds":0,"outcome":"skipped","seconds":1})",
         {"probe: video ready", "Advertisement video ended: Skipped", "probe: 2 frames while showing"}, "", false},
        {R"({"readySeconds":0.5,"loadSeconds":0.5,"outcome":{"video":"finished"},"seconds":{"video":2}})",
         {"Advertisement video ended: Finished", "probe: 31 frames while showing"}, "", true},
        {R"({"noFill":["video"]})", {"Ads service started"}, "probe: video ready", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        engine::LogCapture log;
        std::vector<std::string> args{"--headless", "--seconds", "5", "--settings", Settings(c.ads), "--data-dir",
                                      (dir / "data").string()};
        const std::string shot = std::string(KV_BINARY_DIR) + "/house-ad-harness.png";
        if (c.screenshot) {
            fs::remove(shot);
            args.insert(args.end(), {"--screenshot", "2:" + shot});
        }
        ASSERT_EQ(Run(args), kickvane::ExitOk);
        if (c.screenshot) {
            EXPECT_TRUE(fs::exists(shot));
        }
        size_t at = 0;
        auto lines = log.Lines();
        for (const std::string& want : c.lines) {
            while (at < lines.size() && lines[at].text.find(want) == std::string::npos) ++at;
            EXPECT_LT(at, lines.size()) << "missing or out of order: " << want;
        }
        if (*c.absent) {
            EXPECT_FALSE(log.Contains(c.absent));
        }
    }
}

}  // namespace
