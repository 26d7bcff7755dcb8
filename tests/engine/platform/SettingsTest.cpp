/*
 * Checks how settings are found, parsed and read, and what the committed settings files contain.
 * The file tests build a small tree in the fixture's directory, point the environment variables at
 * it and look at which file was loaded. The parse tests feed in text directly and compare the
 * error message, while the getter tests read a parsed object and watch fallbacks and log warnings.
 * The last tests load the real defaults and the example, so editing either file can make them
 * fail.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "PlatformTestDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

using engine::Settings;
using engine::SettingsError;

namespace {

// Gives a tiny settings text whose one value tells which file was read: Marker("xdg") yields
// {"marker":"xdg"}.
std::string Marker(const char* name) { return std::string("{\"marker\":\"") + name + "\"}"; }

// Returns the message of the SettingsError the action throws. Without a throw it records a failure
// and returns an empty string; an exception of another type passes through to the test runner.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const SettingsError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no SettingsError";
    return {};
}

}  // namespace

using SettingsFiles = PlatformTestDir;

// All three files exist from the start, so each load shows which one wins, not merely which one is
// there. The sources are then taken away one by one until the defaults are left.
TEST_F(SettingsFiles, TheExplicitFileWinsThenTheConfigFolderThenTheDefaults) {
    std::filesystem::path explicitFile = dir / "mine.json";
    std::filesystem::path xdgFile = dir / "xdg" / "kickvane" / "settings.json";
    std::filesystem::path homeFile = dir / "home" / ".config" / "kickvane" / "settings.json";
    Write(explicitFile, Marker("explicit"));
    Write(xdgFile, Marker("xdg"));
    Write(homeFile, Marker("home"));
    ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);

    EXPECT_EQ(Settings::Load(explicitFile).GetString("marker"), "explicit");
    Settings fromConfig = Settings::Load();
    EXPECT_EQ(fromConfig.GetString("marker"), "xdg");
    EXPECT_EQ(fromConfig.Source(), xdgFile);

    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say; HOME's folder is next.
    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    EXPECT_EQ(Settings::Load().GetString("marker"), "home");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Settings::Load().GetString("marker"), "home");

    // XDG_CONFIG_HOME is unset by now, so removing this file leaves no user settings to find.
    std::filesystem::remove(homeFile);
    Settings defaults = Settings::Load();
    EXPECT_EQ(defaults.Source(), Settings::DefaultsFile());
    EXPECT_FALSE(defaults.Has("marker"));
    EXPECT_EQ(defaults.GetString("application.packageIdentifier"), "com.tromlet.kickvane");
}

TEST_F(SettingsFiles, AMissingExplicitFileStopsTheStartInsteadOfFallingBack) {
    // The message must give both the path and the reason, since the caller asked for this very
    // file.
    std::string message = ErrorOf([&] { Settings::Load(dir / "absent.json"); });
    EXPECT_NE(message.find((dir / "absent.json").string()), std::string::npos) << message;
    EXPECT_NE(message.find("cannot be read"), std::string::npos) << message;
}

TEST_F(SettingsFiles, ABrokenConfigFileStopsTheStartAndNamesItsPosition) {
    std::filesystem::path file = dir / "kickvane" / "settings.json";
    Write(file, "{\n  \"server\": {\n    \"gameHost\": \"a\",\n  }\n}\n");
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    std::string message = ErrorOf([] { Settings::Load(); });
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // message begins with the path and position.
    EXPECT_EQ(message.rfind(file.string() + ": line 4, column 3", 0), 0u) << message;
}

TEST(SettingsParse, FaultsAreNamedWithTheSourceAndPosition) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Columns count from 1 and point at the character that cannot follow: in {"a": 1,} the last
    // brace is the ninth. Text that ends too early is reported one past its end, so the five
    // characters of {"a": give column 6. Valid JSON is refused too when its root is not an object.
    for (Case c : {Case{"", "line 1, column 1"}, Case{"{\"a\": 1,}", "line 1, column 9"},
                   Case{"{\n\"a\": tru}", "line 2, column 9"}, Case{"{\"a\": 1} x", "line 1, column 10"},
                   Case{"{\"a\":", "line 1, column 6"}, Case{"[1, 2]", "one JSON object"},
                   Case{"\"text\"", "one JSON object"}, Case{"null", "one JSON object"}}) {
        SCOPED_TRACE(c.text);
        std::string message = ErrorOf([&] { Settings::Parse(c.text, "the/file.json"); });
        EXPECT_EQ(message.rfind("the/file.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
}

TEST(SettingsParse, ErrorsLeaveOutTheTextOfTheFile) {
    // A control character inside a password makes the parser quote what it read so far.
    std::string text = "{\"server\": {\"gamePassword\": \"hunter2secret\x01\"}}";
    std::string message = ErrorOf([&] { Settings::Parse(text, "settings.json"); });
    // The position must survive even though the quoted text is dropped, or the fault could not be
    // located.
    EXPECT_NE(message.find("settings.json: line 1"), std::string::npos) << message;
    EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
}

TEST(SettingsGetters, ReadDotPathsAndFallBackWhenMissing) {
    Settings settings = Settings::Parse(R"({
        "server": {"gameHost": "game.example.com", "port": 443, "nested": {"deep": true}},
        "ratio": 0.25, "count": -7, "flag": false, "empty": "", "dotted.key": "unreachable"
    })", "test");
    EXPECT_EQ(settings.GetString("server.gameHost"), "game.example.com");
    EXPECT_EQ(settings.GetInt("server.port"), 443);
    EXPECT_TRUE(settings.GetBool("server.nested.deep"));
    EXPECT_FLOAT_EQ(settings.GetFloat("ratio"), 0.25f);
    // A whole number can be read as a float, though the reverse is refused in the test of wrong
    // types below.
    EXPECT_FLOAT_EQ(settings.GetFloat("server.port"), 443.0f);
    EXPECT_EQ(settings.GetInt("count", 5), -7);
    EXPECT_FALSE(settings.GetBool("flag", true));
    // An empty string that is present counts as a value and beats the fallback.
    EXPECT_EQ(settings.GetString("empty", "fallback"), "");

    EXPECT_TRUE(settings.Has("server"));
    EXPECT_TRUE(settings.Has("server.nested"));
    // These paths fail by stepping into a string, by having an empty part, or by naming a key that
    // itself holds a dot; the dot always splits the path, so "dotted.key" looks for "key" inside
    // "dotted".
    for (const char* missing : {"absent", "server.absent", "server.gameHost.more", "server..gameHost", ".server",
                                "server.", "", "dotted.key"}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(settings.Has(missing));
        EXPECT_EQ(settings.GetString(missing, "fallback"), "fallback");
        EXPECT_EQ(settings.GetInt(missing, 9), 9);
        EXPECT_TRUE(settings.GetBool(missing, true));
        EXPECT_FLOAT_EQ(settings.GetFloat(missing, 1.5f), 1.5f);
    }
    // A default-built object has no keys, so getters answer with the fallback.
    Settings none;
    EXPECT_EQ(none.GetString("server.gameHost", "x"), "x");
}

TEST(SettingsGetters, AValueOfTheWrongTypeGivesTheFallbackAndAWarningWithoutTheValue) {
    Settings settings = Settings::Parse(
        R"({"server": {"serverKey": "0011aabbccdd", "gameId": 5}, "big": 3000000000, "ratio": 0.5, "flag": "yes"})",
        "test.json");
    // Must exist before the first getter runs, because the warnings are counted below.
    engine::LogCapture log;
    EXPECT_EQ(settings.GetInt("server.serverKey", 3), 3);
    EXPECT_FALSE(settings.GetBool("server.serverKey"));
    EXPECT_EQ(settings.GetString("server.gameId", "none"), "none");
    // 3000000000 is above 2147483647, the largest 32-bit int, so the fallback comes back instead
    // of a wrapped number.
    EXPECT_EQ(settings.GetInt("big", 1), 1);
    // A fraction is not cut down to 0; it counts as the wrong type.
    EXPECT_EQ(settings.GetInt("ratio", 2), 2);
    EXPECT_TRUE(settings.GetBool("flag", true));
    EXPECT_FLOAT_EQ(settings.GetFloat("flag", 4.0f), 4.0f);
    // One warning for each of the seven reads above, two of which name server.serverKey.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 7);
    EXPECT_EQ(log.CountContaining("server.serverKey"), 2);
    EXPECT_TRUE(log.Contains("test.json"));
    EXPECT_FALSE(log.Contains("0011aabbccdd"));
}

namespace {

// Gathers the dotted path of each value that is not an object, so {"server": {"port": 1}} gives
// "server.port". An array counts as one leaf, and an empty object adds nothing.
void CollectLeaves(const nlohmann::json& node, const std::string& prefix, std::set<std::string>& out) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        std::string path = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object()) {
            CollectLeaves(*it, path, out);
        } else {
            out.insert(path);
        }
    }
}

std::set<std::string> LeavesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::set<std::string> leaves;
    CollectLeaves(nlohmann::json::parse(in), "", leaves);
    return leaves;
}

}  // namespace

TEST(CommittedSettings, TheExampleShowsEveryKeyOfTheDefaults) {
    std::filesystem::path example = std::filesystem::path(KV_ASSET_DIR) / "settings.example.json";
    EXPECT_NO_THROW(Settings::LoadFile(example));
    // Comparing sets catches a key missing on either side; the values may differ.
    EXPECT_EQ(LeavesOf(example), LeavesOf(Settings::DefaultsFile()));
}

TEST(CommittedSettings, TheDefaultsKeepTheGameServerOffAndCarryAUsablePassPhrase) {
    Settings defaults = Settings::LoadFile(Settings::DefaultsFile());
    for (const char* key : {"server.gameHost", "server.contentHost", "server.gameUsername", "server.gamePassword",
                            "server.contentUsername", "server.contentPassword", "server.gameId", "server.serverKey"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(defaults.Has(key));
        // The fallback differs from the expected empty string, so a key of the wrong type cannot
        // pass as a blank one.
        EXPECT_EQ(defaults.GetString(key, "unset"), "");
    }
    std::string secret = defaults.GetString("gameSecret");
    EXPECT_EQ(secret.size(), 32u);
    // Finding no character outside the set means that all 32 are lowercase hex digits.
    EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Each fallback here is the opposite of the expected value, so a missing key fails the check.
    EXPECT_FALSE(defaults.GetBool("device.isTv", true));
    EXPECT_TRUE(defaults.GetBool("device.hasPlayServices", false));
    EXPECT_FALSE(defaults.GetBool("tvMode", true));
    EXPECT_EQ(defaults.GetString("ads.gameId").size(), 7u);
    for (const char* id : {"leaderboard_high_score", "achievement_top_scorer", "achievement_master_dribbler",
                           "achievement_crossbar_challenge", "achievement_collector", "achievement_talented"}) {
        EXPECT_FALSE(defaults.GetString(std::string("gamesService.") + id).empty()) << id;
    }
}
