#include <gtest/gtest.h>

#include "CommandLineRun.h"
#include "HeadlessGame.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSystems.h"
#include "app/ExitCode.h"
#include "app/GameSetup.h"
#include "app/Runner.h"
#include "game/framework/Singleton.h"

namespace {

// The game as main() runs it, with the autoplay bot: a seeded headless run repeats byte for byte,
// in its round lines and in its scene dumps.
class AutoplayScenarioTest : public ::testing::Test {
protected:
    struct Outcome {
        int code;
        std::string lines;
        std::string dump;
    };
    using Run = scenario::CommandLineRun;
    static Run RunGame(const std::vector<std::string>& args) { return scenario::RunGameCommandLine(args); }
    static std::string Contents(const std::string& path) { return scenario::FileContents(path); }
    Outcome Play(const std::string& seed, const std::string& name) {
        scenario::TempDataDir data("kv-autoplay");
        std::string dump = data.Path().string() + "/" + name + ".json";
        Run run = RunGame({"--headless", "--autoplay", "--rounds", "2", "--seed", seed, "--data-dir",
                           data.Path().string(), "--dump-scene", "20:" + dump});
        return {run.code, run.lines, Contents(dump)};
    }
};

TEST_F(AutoplayScenarioTest, TheSameSeedPlaysTheSameRounds) {
    Outcome first = Play("1", "first");
    Outcome second = Play("1", "second");
    Outcome other = Play("2", "other");
    ASSERT_EQ(first.code, kickvane::ExitOk);
    std::istringstream lines(first.lines);
    std::vector<std::string> rounds;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("round ", 0) == 0) rounds.push_back(line);
    ASSERT_EQ(rounds.size(), 2u) << first.lines;
    EXPECT_NE(rounds[0].find("dollars "), std::string::npos);
    EXPECT_FALSE(first.dump.empty());
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(first.dump, second.dump);
    EXPECT_NE(first.dump, other.dump) << "the goal lands elsewhere with another seed";
}

// A touch on the pause button in the middle of a round (a stray thumb) pauses it; the bot resumes
// and plays the round to its end instead of waiting on the paused clock for ever.
TEST_F(AutoplayScenarioTest, ARoundPausedByATouchIsResumedAndPlayedToItsEnd) {
    scenario::TempDataDir data("kv-autoplay-pause");
    const std::string script = data.Path().string() + "/pause.txt";
    const std::string dump = data.Path().string() + "/paused.json";
    std::ofstream(script) << "12.0 tap 485 905   # the pause button\n";
    Run run = RunGame({"--headless", "--autoplay", "--rounds", "1", "--seed", "1", "--data-dir", data.Path().string(),
                       "--script", script, "--seconds", "600", "--dump-scene", "12.06:" + dump});
    ASSERT_EQ(run.code, kickvane::ExitOk) << run.errors;
    std::string scene = Contents(dump);
    // Paused just after the touch: the resume button is up.
    EXPECT_TRUE(std::regex_search(scene, std::regex(R"("name": "Resume",\s*"activeSelf": true)")));
    EXPECT_NE(run.lines.find("round 1: "), std::string::npos) << "the paused round never ended";
}

}  // namespace
