/*
 * Runs the command-line parser over two tables, one of argument lists that must parse and one of
 * lists that must be refused. Each accepted row carries its own check of the resulting Options,
 * and each refused row carries a piece of text that the message of the thrown UsageError has to
 * contain. The lists begin at the first flag, with no program name before it. Rows share nothing,
 * as each is parsed afresh, so a new one can go anywhere in its table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

using kickvane::Options;
using kickvane::ParseOptions;
using kickvane::UsageError;

// A check looks only at the fields its row is about, so a wrong value elsewhere in the same
// Options goes unnoticed.
struct GoodCase {
    std::vector<std::string> args;
    std::function<void(const Options&)> check;
};

TEST(Options, GoodCommandLinesSetTheirFields) {
    // A value may follow its flag as the next argument or after an equals sign, and the rows mix
    // both forms. Help wins over a bad flag after it: "--help --no-such-flag" parses instead of
    // throwing.
    const std::vector<GoodCase> cases = {
        {{}, [](const Options& o) {
             EXPECT_FALSE(o.headless);
             // Without the flag, frames tests false. That cannot be mistaken for a given count,
             // because "--frames 0" is refused in the table below.
             EXPECT_FALSE(o.frames);
             EXPECT_DOUBLE_EQ(o.frameTime, 1.0 / 60);
             EXPECT_EQ(o.ScreenWidth(), 540);
             EXPECT_EQ(o.ScreenHeight(), 960);
         }},
        {{"--headless", "--frames", "120"}, [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 120);
         }},
        {{"--seconds=2.5", "--tv"}, [](const Options& o) {
             EXPECT_EQ(o.seconds, 2.5);
             EXPECT_TRUE(o.tv);
         }},
        {{"--headless", "--frame-time", "0.02", "--script", "run.txt"}, [](const Options& o) {
             EXPECT_DOUBLE_EQ(o.frameTime, 0.02);
             EXPECT_EQ(o.script, "run.txt");
         }},
        {{"--dump-scene", "0:a.json", "--dump-scene=1.5:dir/b:c.json", "--screenshot", "3:s.png"}, [](const Options& o) {
             // The assertion leaves only this lambda, before a short vector is indexed; the loop
             // then goes on with the next row.
             ASSERT_EQ(o.dumps.size(), 2u);
             EXPECT_EQ(o.dumps[0].time, 0);
             EXPECT_EQ(o.dumps[0].file, "a.json");
             // The value is cut at its first colon, so "1.5:dir/b:c.json" gives the time 1.5 and a
             // file name that keeps its own colon.
             EXPECT_EQ(o.dumps[1].time, 1.5);
             EXPECT_EQ(o.dumps[1].file, "dir/b:c.json");
             ASSERT_EQ(o.screenshots.size(), 1u);
             EXPECT_EQ(o.screenshots[0].file, "s.png");
         }},
        {{"--data-dir", "/tmp/d", "--settings", "s.json", "--log-file", "l.txt", "--width", "720", "--height=1280"},
         [](const Options& o) {
             EXPECT_EQ(o.dataDir, "/tmp/d");
             EXPECT_EQ(o.settings, "s.json");
             EXPECT_EQ(o.logFile, "l.txt");
             EXPECT_EQ(o.ScreenWidth(), 720);
             EXPECT_EQ(o.ScreenHeight(), 1280);
         }},
        {{"--headless", "--seed", "42"}, [](const Options& o) { EXPECT_EQ(o.seed, 42u); }},
        {{"--seed=0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--help", "--no-such-flag"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"-h"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"--version"}, [](const Options& o) { EXPECT_TRUE(o.version); }},
        {{"--headless", "--record", "s.kvrec", "--record-last", "600"}, [](const Options& o) {
             EXPECT_EQ(o.record, "s.kvrec");
             EXPECT_EQ(o.recordLast, 600.0);
         }},
        {{"--replay", "s.kvrec", "--watch", "--until", "12.5", "--screenshot", "12.5:a.png"}, [](const Options& o) {
             EXPECT_EQ(o.replay, "s.kvrec");
             EXPECT_TRUE(o.watch);
             EXPECT_EQ(o.until, 12.5);
         }},
    };
    for (const GoodCase& c : cases) {
        // Names the row in a failure, since the checks of all rows report from within one test.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        c.check(ParseOptions(c.args));
    }
}

// The fragment may be found anywhere in the message, so a row can give just the part that matters
// and leave the rest free to change.
struct BadCase {
    std::vector<std::string> args;
    std::string fragment;
};

TEST(Options, BadCommandLinesNameTheFlagAtFault) {
    // A flag that depends on another is given with it when its value is under test: "--frame-time
    // 0" comes with --headless, or the missing mode could be reported instead. The same flag with
    // the good value 0.02 and no --headless tests the dependency itself.
    const std::vector<BadCase> cases = {
        {{"--fullscreen"}, "unknown flag --fullscreen"},
        {{"-x"}, "unknown flag -x"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number, not 'ten'"},
        {{"--frames", "0"}, "--frames needs a number from 1"},
        {{"--frames", "12x"}, "--frames needs a whole number"},
        {{"--seconds", "-1"}, "--seconds needs a time above 0"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds"},
        {{"--headless", "--frame-time", "0"}, "--frame-time needs a time above 0"},
        {{"--headless", "--frame-time", "2"}, "--frame-time needs at most 1 second"},
        {{"--frame-time", "0.02"}, "--frame-time applies to --headless runs"},
        {{"--dump-scene", "a.json"}, "--dump-scene needs TIME:FILE"},
        {{"--dump-scene", "1:"}, "--dump-scene needs TIME:FILE"},
        {{"--dump-scene", "soon:a.json"}, "--dump-scene needs a number of seconds, not 'soon'"},
        {{"--screenshot", "-2:a.png"}, "--screenshot needs a time of 0 or more"},
        {{"--script="}, "--script needs a value"},
        {{"--width", "-5"}, "--width needs a number from 1"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--seed", "-1"}, "--seed needs a whole number of 0 or more, not '-1'"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--record-last", "60"}, "--record-last applies to --record runs"},
        {{"--autoplay", "--skill", "expert"}, "--skill needs weak, normal or strong, not 'expert'"},
        {{"--skill", "weak"}, "--skill applies to --autoplay runs"},
        {{"--watch"}, "--watch and --until apply to --replay runs"},
        {{"--until", "3"}, "--watch and --until apply to --replay runs"},
        {{"--replay", "s.kvrec", "--autoplay"}, "--replay plays a recording"},
        {{"--replay", "s.kvrec", "--seed", "3"}, "--replay takes its screen, seed"},
        {{"--replay", "s.kvrec", "--headless"}, "--replay takes its screen, seed"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        try {
            ParseOptions(c.args);
            // Reached only when nothing was thrown. It does not stop the test, so the remaining
            // rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
