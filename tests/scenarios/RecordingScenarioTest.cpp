#include <gtest/gtest.h>

#include "CommandLineRun.h"
#include "HeadlessGame.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSystems.h"
#include "app/ExitCode.h"
#include "app/GameSetup.h"
#include "app/Recording.h"
#include "app/Runner.h"
#include "engine/json/Json.h"
#include "game/framework/Singleton.h"

namespace {

// A played session recorded and replayed through the command line, as main() runs it.
class RecordingScenarioTest : public ::testing::Test {
protected:
    using Run = scenario::CommandLineRun;
    static Run RunGame(const std::vector<std::string>& args) { return scenario::RunGameCommandLine(args); }
    static std::string Contents(const std::filesystem::path& path) { return scenario::FileContents(path); }
    // The log file's lines after the first (which names the settings file read).
    static std::string LogAfterSettings(const std::filesystem::path& path) {
        std::string text = Contents(path);
        return text.substr(text.find('\n') + 1);
    }
    static engine::JsonValue StoredUser(const std::filesystem::path& dataDir) {
        Tromlet::LocalSave save(dataDir, engine::PrefStore::OpenOptions{true, 0});
        auto json = save.ReadJson("User");
        return json ? engine::ParseJson(*json) : engine::JsonValue();
    }
    std::string Defaults() const { return (std::filesystem::path(KV_ASSET_DIR) / "settings.default.json").string(); }
};

// A returning player (three rounds of the bot behind them, 320 dollars) buys a ball in the shop,
// starts a round, scores with a double tap past the keeper and pauses: the replay, from a fresh copy of the
// records the session began with, ends with the same dumps, records and log lines.
TEST_F(RecordingScenarioTest, ASessionReplaysToTheSameDumpsRecordsAndLogLines) {
    scenario::TempDataDir work("kv-recording");
    const auto data = work.Path() / "data";
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--rounds", "3", "--seed", "2", "--data-dir", data.string(),
                       "--settings", Defaults()})
                  .code,
              kickvane::ExitOk);
    const engine::JsonValue before = StoredUser(data);
    ASSERT_TRUE(before.is_object());

    const auto script = work.Path() / "session.txt";
    std::ofstream(script) << "7    click HomeScreen/HomeUI/Shop\n"
                             "8    click ShopScreen/ShopCanvas/ShopUI/Panel/Next\n"
                             "9    click ShopScreen/ShopCanvas/ShopUI/Panel/UnlockButton\n"
                             "10   click ShopScreen/ShopCanvas/ShopUI/TopBar/Home\n"
                             "11   click HomeScreen/HomeUI/Play\n"
                             "13.5 doubletap 0.5 0.22\n"
                             "15.5 key Escape\n"
                             "17   key Escape\n";
    const auto recording = work.Path() / "session.kvrec";
    auto dumpAt = [&](const char* name, const char* time) { return std::string(time) + ":" + (work.Path() / name).string(); };
    Run recorded = RunGame({"--headless", "--data-dir", data.string(), "--settings", Defaults(), "--seconds", "40",
                            "--script", script.string(), "--record", recording.string(), "--log-file",
                            (work.Path() / "recorded.log").string(), "--dump-scene", dumpAt("r-paused.json", "16"),
                            "--dump-scene", dumpAt("r-later.json", "30")});
    ASSERT_EQ(recorded.code, kickvane::ExitOk) << recorded.errors;

    const engine::JsonValue after = StoredUser(data);
    EXPECT_LT(after["TotalDollar"].get<int>(), before["TotalDollar"].get<int>()) << "a ball was bought";
    EXPECT_GT(after["TotalGoalScored"].get<int>(), before["TotalGoalScored"].get<int>()) << "a goal was scored";
    EXPECT_NE(Contents(work.Path() / "r-paused.json").find("\"PAUSED\""), std::string::npos);

    const kickvane::Recording session = kickvane::LoadRecording(recording);
    EXPECT_FALSE(session.files.empty()) << "the records the session started with travel with it";
    ASSERT_TRUE(session.end);
    EXPECT_EQ(session.end->frames, 2400);
    EXPECT_EQ(session.settingsJson.find("gameSecret"), std::string::npos);

    const auto replayData = work.Path() / "replayed";
    Run replayed = RunGame({"--replay", recording.string(), "--settings", Defaults(), "--data-dir",
                            replayData.string(), "--log-file", (work.Path() / "replayed.log").string(),
                            "--dump-scene", dumpAt("p-paused.json", "16"), "--dump-scene", dumpAt("p-later.json", "30")});
    ASSERT_EQ(replayed.code, kickvane::ExitOk) << replayed.errors;
    EXPECT_EQ(Contents(work.Path() / "p-paused.json"), Contents(work.Path() / "r-paused.json"));
    EXPECT_EQ(Contents(work.Path() / "p-later.json"), Contents(work.Path() / "r-later.json"));
    EXPECT_EQ(StoredUser(replayData), after);
    std::string replayLog = LogAfterSettings(work.Path() / "replayed.log");
    const std::string verdict = "[info] The replay matches its recording: 2400 frames\n";
    ASSERT_GE(replayLog.size(), verdict.size());
    EXPECT_EQ(replayLog.substr(replayLog.size() - verdict.size()), verdict);
    EXPECT_EQ(replayLog.substr(0, replayLog.size() - verdict.size()), LogAfterSettings(work.Path() / "recorded.log"));

    // A recording whose input was changed no longer ends the same, and the replay says so.
    std::string text = Contents(recording);
    size_t tap = text.find("\ne d ");
    ASSERT_NE(tap, std::string::npos);
    size_t x = text.find(' ', tap + 5);
    text.insert(x + 1, "1");
    std::ofstream(work.Path() / "changed.kvrec") << text;
    Run changed = RunGame({"--replay", (work.Path() / "changed.kvrec").string(), "--settings", Defaults()});
    EXPECT_EQ(changed.code, kickvane::ExitRuntimeFailure);
    EXPECT_NE(changed.errors.find("ended differently from its recording"), std::string::npos) << changed.errors;
}

// Made in a real window under Xvfb (scripts/make-window-recording): its frame times came from
// the wall clock, and the replay uses them as recorded.
TEST_F(RecordingScenarioTest, AWindowRecordingReplaysHeadlessToTheSameEnd) {
    const auto recording = std::filesystem::path(KV_TESTDATA_DIR) / "recordings" / "window-autoplay.kvrec";
    const kickvane::Recording window = kickvane::LoadRecording(recording);
    ASSERT_TRUE(window.window);
    ASSERT_TRUE(window.end);
    bool uneven = false;
    for (const auto& f : window.frames) uneven |= f.deltaTime != window.frames.front().deltaTime;
    EXPECT_TRUE(uneven) << "a window's frames take the time they took";

    scenario::TempDataDir work("kv-window-replay");
    const auto log = work.Path() / "replay.log";
    Run run = RunGame({"--replay", recording.string(), "--settings", Defaults(), "--log-file", log.string()});
    ASSERT_EQ(run.code, kickvane::ExitOk)
        << run.errors << "\n(after a change to how a round plays, remake it: bash scripts/make-window-recording)";
    EXPECT_NE(Contents(log).find("The replay matches its recording"), std::string::npos);
}

// Keeping only the last seconds drops older frames in blocks and says so; the replay plays what
// is kept and does not claim a comparison it cannot make.
TEST_F(RecordingScenarioTest, ARecordingOfTheLastSecondsKeepsThemAndIsNotCompared) {
    scenario::TempDataDir work("kv-record-last");
    const auto recording = work.Path() / "last.kvrec";
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--seconds", "40", "--data-dir", (work.Path() / "data").string(),
                       "--settings", Defaults(), "--record", recording.string(), "--record-last", "15"})
                  .code,
              kickvane::ExitOk);
    const kickvane::Recording last = kickvane::LoadRecording(recording);
    double kept = 0;
    for (const auto& f : last.frames) kept += f.deltaTime;
    EXPECT_GT(last.droppedSeconds, 10);
    EXPECT_GE(kept, 15 - 1e-3);
    EXPECT_LT(kept, 15 + 11);
    EXPECT_NEAR(kept + last.droppedSeconds, 40, 0.05);

    const auto log = work.Path() / "replay.log";
    ASSERT_EQ(RunGame({"--replay", recording.string(), "--settings", Defaults(), "--log-file", log.string()}).code,
              kickvane::ExitOk);
    EXPECT_NE(Contents(log).find("was not compared with its recording: the recording keeps only the last part"),
              std::string::npos);
}

// F11, the test panel's Record button and the log viewer's button each write the recording kept
// so far; without --record they say the run records nothing. (A returning player: the first
// start's consent question would cover the panel.)
TEST_F(RecordingScenarioTest, TheDeveloperAidsSaveTheRecordingOnRequest) {
    scenario::TempDataDir work("kv-record-aids");
    const auto data = (work.Path() / "data").string();
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--rounds", "1", "--data-dir", data, "--settings", Defaults()}).code,
              kickvane::ExitOk);
    const auto script = work.Path() / "aids.txt";
    std::ofstream(script) << "5 key F11\n"
                             "6 click DeveloperCanvas/UnitTest/Record\n"
                             "7 key F12\n"
                             "8 click Reporter/View/SaveRecording\n";
    const auto recording = work.Path() / "kept.kvrec";
    const auto log = work.Path() / "aids.log";
    Run run = RunGame({"--headless", "--dev-panel", "--seconds", "9", "--data-dir", data,
                       "--settings", Defaults(), "--script", script.string(), "--record", recording.string(),
                       "--record-last", "600", "--log-file", log.string()});
    ASSERT_EQ(run.code, kickvane::ExitOk) << run.errors;
    std::string text = Contents(log);
    size_t saves = 0;
    for (size_t at = text.find("Saved the session recording to " + recording.string()); at != std::string::npos;
         at = text.find("Saved the session recording to", at + 1))
        ++saves;
    EXPECT_EQ(saves, 3u) << text;

    const auto unrecorded = work.Path() / "unrecorded.log";
    run = RunGame({"--headless", "--dev-panel", "--seconds", "7", "--data-dir", data,
                   "--settings", Defaults(), "--script", script.string(), "--log-file", unrecorded.string()});
    ASSERT_EQ(run.code, kickvane::ExitOk) << run.errors;
    EXPECT_NE(Contents(unrecorded).find("This run records no session; start it with --record FILE"), std::string::npos);
}

}  // namespace
