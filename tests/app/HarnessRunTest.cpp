/*
 * Runs the whole command line in-process against the demo scene and judges it by exit code, output
 * streams, log lines and the files it leaves. Each test writes its scripts into a scratch folder,
 * passes flags to Run, and then reads dumps, pictures or logs back from that folder. The hooks
 * member is shared by all runs within a test, so a hook set for one run stays in force for the
 * next until it is replaced. Headless time advances by a fixed step, which is why the tests can
 * name exact frames and times.
 */
#include <optional>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSystems.h"
#include "DemoScene.h"
#include "app/ExitCode.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/json/Json.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder per test and the demo scene wired in, as main() does it.
class HarnessRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kv-app-XXXXXX";
        // mkdtemp writes the chosen name over the X's in pattern, and TearDown later removes that
        // folder with everything in it.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        hooks.registerScenes = kickvane::RegisterDemoScene;
        hooks.describers.push_back(kickvane::DescribeDemoComponent);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string WriteScript(const std::string& text, const std::string& name = "run.txt") const {
        std::ofstream(Path(name)) << text;
        return Path(name);
    }
    static std::string Read(const std::string& path) {
        // A file that cannot be opened reads as an empty string, so a caller who needs the file to
        // exist has to check for that.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    int Run(std::vector<std::string> args) {
        // Both streams are emptied first, so a test that runs several command lines sees only the
        // latest run's output.
        out.str("");
        err.str("");
        return kickvane::RunCommandLine(args, hooks, out, err);
    }
    // The dumped object at a path of names from the first scene's roots.
    static engine::JsonValue Object(const engine::JsonValue& dump, const std::vector<std::string>& path) {
        const engine::JsonValue* list = &dump["scenes"][0]["objects"];
        const engine::JsonValue* found = nullptr;
        // Each name is sought in the current list, then the search moves down to that object's
        // children: {"Pitch", "Ball"} looks for Pitch among the roots and Ball below it. A missing
        // name gives a default value, and among siblings of the same name the last one wins. The
        // path needs at least one name, since found starts out null.
        for (const std::string& name : path) {
            found = nullptr;
            for (const auto& o : *list)
                if (o["name"] == name) found = &o;
            if (!found) return {};
            list = &(*found)["children"];
        }
        return *found;
    }

    fs::path dir;
    kickvane::AppHooks hooks;
    std::ostringstream out, err;
};

TEST_F(HarnessRun, HeadlessScriptShowsInTheLogAndTheDump) {
    std::string script = WriteScript(
        "0.2 tap 0.5 0.5\n"
        "0.8 doubletap 100 200\n"
        "1.4 hold 0.25 0.75 0.3\n");
    engine::LogCapture log;
    int code = Run({"--headless", "--seconds", "2", "--script", script, "--dump-scene", "0:" + Path("start.json"),
                    "--dump-scene", "1.9:" + Path("end.json")});
    ASSERT_EQ(code, kickvane::ExitOk) << err.str();

    // On the default 540 by 960 screen the point 0.5 0.5 is (270, 480), and 0.25 0.75 is (135,
    // 720); the double tap's 100 200 is already in pixels.
    EXPECT_EQ(log.CountContaining("tap 1 at (270, 480)"), 1);
    EXPECT_EQ(log.CountContaining("tap 1 at (100, 200)"), 1);
    // The double tap logs two lines, one with count 1 and one with count 2.
    EXPECT_EQ(log.CountContaining("tap 2 at (100, 200)"), 1);
    EXPECT_EQ(log.CountContaining("tap 1 at (135, 720)"), 1);

    auto start = engine::ParseJson(Read(Path("start.json")));
    EXPECT_EQ(start["time"], 0.0);
    EXPECT_EQ(start["scenes"][0]["name"], "Demo");
    auto end = engine::ParseJson(Read(Path("end.json")));
    // 1.9 seconds at 60 frames a second is frame 114.
    EXPECT_EQ(end["frame"], 114);
    auto marker = Object(end, {"TapMarker"});
    EXPECT_EQ(marker["position"], engine::ParseJson("[135, 720, 0]"));
    EXPECT_EQ(marker["components"][0]["type"], "kickvane.TapLogger");
    // One tap, two from the double tap and one from the hold make four. The hold came last and was
    // a single tap, hence the last count of 1.
    EXPECT_EQ(marker["components"][0]["taps"], 4);
    EXPECT_EQ(marker["components"][0]["lastTapCount"], 1);

    auto ball = Object(end, {"Pitch", "Ball"});
    EXPECT_EQ(ball["localPosition"], engine::ParseJson("[0, 0.5, -3]"));
    // The parent's z of 10 and the local -3 add up to 7.
    EXPECT_EQ(ball["position"], engine::ParseJson("[0, 0.5, 7]"));
    auto goal = Object(end, {"Pitch", "Goal"});
    // The goal was switched off itself, so both flags are false; its parent plays no part in this.
    EXPECT_EQ(goal["activeSelf"], false);
    EXPECT_EQ(goal["activeInHierarchy"], false);
}

TEST_F(HarnessRun, TwoIdenticalHeadlessRunsWriteIdenticalDumps) {
    std::string script = WriteScript(
        "0.1 drag 0.1 0.1 0.9 0.8 0.7\n"
        "0.4 tap 33.3 44.4\n"
        "1.0 doubletap 0.3 0.3 mouse\n"
        "1.3 key Return\n");
    auto run = [&](const std::string& name) {
        // 100 frames of 0.013 seconds make a run of 1.3 seconds, so the dumps at 0.5 and 1.29 both
        // fall inside it.
        EXPECT_EQ(Run({"--headless", "--frames", "100", "--frame-time", "0.013", "--script", script, "--dump-scene",
                       "0.5:" + Path(name + "-a.json"), "--dump-scene", "1.29:" + Path(name + "-b.json")}),
                  kickvane::ExitOk)
            << err.str();
        return Read(Path(name + "-a.json")) + Read(Path(name + "-b.json"));
    };
    std::string first = run("first"), second = run("second");
    // Read gives an empty string for a missing file, so without this check two runs that wrote
    // nothing would count as identical.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST_F(HarnessRun, ClickTapsTheObjectsScreenPointOrFailsWithTheScriptLine) {
    std::string script = WriteScript("0.1 tap 5 5\n0.5 click TapMarker\n");

    {
        engine::LogCapture log;
        // No screenPointOf hook is set yet. The click is on the script's second line, which is the
        // 2 in the expected message.
        EXPECT_EQ(Run({"--headless", "--seconds", "1", "--script", script}), kickvane::ExitRuntimeFailure);
        EXPECT_TRUE(log.Contains("run.txt:2: cannot click TapMarker: nothing tells where objects are on screen"));
    }
    {
        // Now the hook is there but finds no point, which must give a different message from
        // having no hook.
        hooks.screenPointOf = [](engine::SceneObject&) { return std::optional<engine::Vec2>(); };
        engine::LogCapture log;
        EXPECT_EQ(Run({"--headless", "--seconds", "1", "--script", script}), kickvane::ExitRuntimeFailure);
        EXPECT_TRUE(log.Contains("run.txt:2: cannot click TapMarker: it has no point on the screen"));
    }
    {
        hooks.screenPointOf = [](engine::SceneObject& o) {
            return o.Name() == "TapMarker" ? std::optional<engine::Vec2>(engine::Vec2{400, 900}) : std::nullopt;
        };
        engine::LogCapture log;
        EXPECT_EQ(Run({"--headless", "--seconds", "1", "--script", script}), kickvane::ExitOk);
        EXPECT_TRUE(log.Contains("tap 1 at (400, 900)"));
    }
    {
        engine::LogCapture log;
        std::string missing = WriteScript("0.5 click Canvas/Nothing\n", "missing.txt");
        // The hook from the block above is still set, so what fails here is the search for the
        // object's path.
        EXPECT_EQ(Run({"--headless", "--seconds", "1", "--script", missing}), kickvane::ExitRuntimeFailure);
        EXPECT_TRUE(log.Contains("missing.txt:1: no object at Canvas/Nothing"));
    }
}

TEST_F(HarnessRun, ExitCodesTellUsageScriptAndRuntimeFailuresApart) {
    // A usage error goes to the error stream along with the usage text, before any run starts.
    EXPECT_EQ(Run({"--frames", "x"}), kickvane::ExitUsageError);
    EXPECT_NE(err.str().find("--frames needs a whole number"), std::string::npos);
    EXPECT_NE(err.str().find("usage: kickvane"), std::string::npos);

    std::string bad = WriteScript("0 tap 1 1\n0.5 kick 1 1\n", "bad.txt");
    // A script that cannot be parsed and one that cannot be read share an exit code; the message
    // tells them apart.
    EXPECT_EQ(Run({"--headless", "--script", bad}), kickvane::ExitScriptError);
    EXPECT_NE(err.str().find(bad + ":2: unknown command 'kick'"), std::string::npos) << err.str();

    EXPECT_EQ(Run({"--headless", "--script", Path("absent.txt")}), kickvane::ExitScriptError);
    EXPECT_NE(err.str().find("absent.txt: cannot be read"), std::string::npos) << err.str();

    EXPECT_EQ(Run({"--help"}), kickvane::ExitOk);
    EXPECT_NE(out.str().find("--dump-scene T:FILE"), std::string::npos);
    EXPECT_EQ(Run({"--version"}), kickvane::ExitOk);
    EXPECT_EQ(out.str(), std::string("kickvane ") + kickvane::Version() + "\n");

    {
        engine::LogCapture log;
        // Three frames of 1/60 second end the run at 0.05 seconds, long before the dump is due at
        // 5. A request left over must fail the run and leave no file.
        EXPECT_EQ(Run({"--headless", "--frames", "3", "--dump-scene", "5:" + Path("late.json")}), kickvane::ExitRuntimeFailure);
        EXPECT_TRUE(log.Contains("late.json at 5 s was not written: the run ended at 0.05 s"));
        EXPECT_FALSE(fs::exists(Path("late.json")));
    }
    {
        engine::LogCapture log;
        EXPECT_EQ(Run({"--headless", "--frames", "3", "--settings", Path("none.json")}), kickvane::ExitRuntimeFailure);
        EXPECT_TRUE(log.Contains("none.json cannot be read"));
    }
    {
        engine::LogCapture log;
        // The parent folders do not exist, so the dump falls due but cannot be written.
        EXPECT_EQ(Run({"--headless", "--frames", "3", "--dump-scene", "0:" + Path("no/such/dir/d.json")}),
                  kickvane::ExitRuntimeFailure);
        EXPECT_TRUE(log.Contains("cannot write"));
    }
    // With no scenes registered the run has nothing to start and must report failure.
    hooks.registerScenes = nullptr;
    EXPECT_EQ(Run({"--headless", "--frames", "3"}), kickvane::ExitRuntimeFailure);
}

TEST_F(HarnessRun, ScreenshotsAskTheDrawingHookAtTheirTime) {
    {
        engine::LogCapture log;
        // The fixture adds no systems by default, so there is nothing here that could take a
        // picture.
        EXPECT_EQ(Run({"--headless", "--frames", "3", "--screenshot", "0:a.png"}), kickvane::ExitRuntimeFailure);
        EXPECT_TRUE(log.Contains("Screenshot a.png cannot be taken: no drawing backend is running"));
    }
    std::vector<std::pair<std::string, uint64_t>> shots;
    hooks.addSystems = [&](kickvane::RunContext& run) {
        engine::World* world = &run.world;
        // world is captured by value because the local pointer is gone by the time the hook is
        // called; shots outlives the runs and can be captured by reference.
        run.hooks.screenshot = [&shots, world](const std::string& file) {
            shots.push_back({file, world->GetTime().FrameCount()});
            return file != "fails.png";
        };
    };
    // The later picture is asked for first, to show that requests are served by time and not by
    // their order on the command line.
    EXPECT_EQ(Run({"--headless", "--frame-time", "0.1", "--seconds", "1", "--screenshot", "0.5:b.png", "--screenshot",
                   "0:a.png"}),
              kickvane::ExitOk);
    // At 0.1 seconds a frame, 0.5 seconds is frame 5.
    EXPECT_EQ(shots, (std::vector<std::pair<std::string, uint64_t>>{{"a.png", 0}, {"b.png", 5}}));
    // The hook returns false for this name, and a picture that fails must fail the run.
    EXPECT_EQ(Run({"--headless", "--frames", "2", "--screenshot", "0:fails.png"}), kickvane::ExitRuntimeFailure);
}

TEST_F(HarnessRun, AHeadlessRunDrawsOnlyTheFramesItSaves) {
    // Frames drawn by the time each picture is saved: one each, not every frame before it.
    std::vector<int64_t> drawnAtShots;
    hooks.addSystems = [&](kickvane::RunContext& run) {
        // Has to come first: the render system looked up next, and the screenshot hook wrapped
        // after it, are expected to be in place by then.
        kickvane::AddEngineSystems(run);
        auto* render = run.world.GetSystem<engine::RenderSystem>();
        // The installed hook is copied before it is replaced, so the wrapper can still pass the
        // request on to it.
        auto save = run.hooks.screenshot;
        run.hooks.screenshot = [&drawnAtShots, render, save](const std::string& file) {
            drawnAtShots.push_back(render->FramesDrawn());
            return save(file);
        };
    };
    ASSERT_EQ(Run({"--headless", "--frames", "60", "--screenshot", "0.5:" + Path("a.png"), "--screenshot",
                   "0.8:" + Path("b.png")}),
              kickvane::ExitOk)
        << err.str();
    // The count is taken before the picture is saved and already includes its frame. Drawing every
    // frame would give counts of around 30 and 48 at these times instead of 1 and 2.
    EXPECT_EQ(drawnAtShots, (std::vector<int64_t>{1, 2}));
    EXPECT_GT(fs::file_size(Path("a.png")), 0u);
    EXPECT_GT(fs::file_size(Path("b.png")), 0u);

    // With no picture to save there is nothing to draw into: not one frame walks the draw list.
    std::optional<int64_t> drawnAtDump;
    hooks.addSystems = [&](kickvane::RunContext& run) {
        kickvane::AddEngineSystems(run);
        auto* render = run.world.GetSystem<engine::RenderSystem>();
        // A describer is called while a dump is being made, which makes it a handy place to read
        // the count in the middle of a run. It adds nothing to the dump.
        run.hooks.describers.push_back([&drawnAtDump, render](const engine::Component&, engine::JsonValue&) {
            drawnAtDump = render->FramesDrawn();
        });
    };
    ASSERT_EQ(Run({"--headless", "--frames", "60", "--dump-scene", "0.8:" + Path("scene.json")}), kickvane::ExitOk)
        << err.str();
    // Shows that the describer really ran; otherwise there would be no count to compare.
    ASSERT_TRUE(drawnAtDump.has_value());
    EXPECT_EQ(*drawnAtDump, 0);
}

TEST_F(HarnessRun, BackKeyOrQuitEndsTheRunEarlyAndTheLogFileGetsTheLines) {
    std::string script = WriteScript("0.1 tap 1 1\n0.3 key Escape\n");
    // Escape at 0.3 seconds ends a run that was allowed 100, so the dump due at 0.5 is left over.
    EXPECT_EQ(Run({"--headless", "--seconds", "100", "--script", script, "--log-file", Path("log.txt"),
                   "--data-dir", Path("data/kv"), "--dump-scene", "0.5:" + Path("after.json")}),
              kickvane::ExitRuntimeFailure);  // the dump after the quit never happens
    std::string logText = Read(Path("log.txt"));
    // A script point of 1 1 is taken as the pixel (1, 1), not as the far corner of the screen.
    EXPECT_NE(logText.find("[info] tap 1 at (1, 1)"), std::string::npos) << logText;
    EXPECT_NE(logText.find("[info] back key: quitting"), std::string::npos);
    // Neither data nor kv existed before, so the run has to create the parent folder too.
    EXPECT_TRUE(fs::is_directory(Path("data/kv")));

    std::string quit = WriteScript("0.25 quit\n", "quit.txt");
    EXPECT_EQ(Run({"--headless", "--seconds", "100", "--script", quit, "--dump-scene", "0.25:" + Path("q.json")}),
              kickvane::ExitOk);
    // A dump due at the very time of the quit is still written, and the run then counts as a
    // success.
    EXPECT_EQ(engine::ParseJson(Read(Path("q.json")))["time"], 0.25);
}

TEST_F(HarnessRun, AScriptedControllerBackButtonIsTheBackKey) {
    std::string script = WriteScript("0.4 pad Back\n");
    EXPECT_EQ(Run({"--headless", "--seconds", "100", "--script", script, "--log-file", Path("log.txt")}),
              kickvane::ExitOk);
    // The exit code alone would not prove the quit, since a run lasting its full 100 seconds ends
    // with the same one. The log line does.
    EXPECT_NE(Read(Path("log.txt")).find("[info] back key: quitting"), std::string::npos);
}

}  // namespace
