/*
 * Tests how the deployment settings become the static values of Const and GPGSIds, which addresses
 * are accepted, and what is logged on the way. LoadSettings writes static members shared by the
 * whole process, so each test that reads them first loads its own settings. Settings that cannot
 * be used either throw, when the game secret is missing or empty, or leave a warning and a value
 * that switches the server off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SettingsError.h"
#include "game/framework/Const.h"
#include "game/framework/GPGSIds.h"

namespace {

using Tromlet::Const;
using Tromlet::GPGSIds;

TEST(ConstTest, RequestCheckIdHoldsTheFourTypesThatNeedAUserId) {
    const std::vector<std::string> expected{"auth.login", "user.get_profile", "user.create_profile",
                                            "user.finish_tutorial"};
    EXPECT_EQ(Const::REQUEST_CHECK_ID, expected);
    // These two request types must stay out of the list, so that they are not held to the user id
    // check.
    for (const std::string& type : {Const::UTILITY_GET_TIME, Const::AUTH_REFRESH_TOKEN}) {
        EXPECT_EQ(std::count(Const::REQUEST_CHECK_ID.begin(), Const::REQUEST_CHECK_ID.end(), type), 0) << type;
    }
    EXPECT_EQ(Const::DISTANCE_MINIMUM, 0.01f);
}

// An empty host gives an empty address, not a bare path, and this is how an unset server is
// recognised. A host without a scheme gets https, a given scheme is kept, and a slash at the end
// of the host is not doubled.
TEST(ConstTest, EndpointJoinsHostAndPath) {
    struct Case {
        std::string host, expected;
    } cases[] = {
        {"", ""},
        {"game.example.com", "https://game.example.com/api/v2/request"},
        {"game.example.com/", "https://game.example.com/api/v2/request"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/api/v2/request"},
    };
    for (const Case& c : cases) EXPECT_EQ(Const::Endpoint(c.host, "api/v2/request"), c.expected) << c.host;
}

TEST(ConstTest, LoadSettingsFillsTheDeploymentValuesWithoutLoggingThem) {
    const std::string text = R"({
        "server": {"gameHost": "game.example.com", "contentHost": "content.example.com",
                   "gameUsername": "exampleuser", "gamePassword": "example-password18",
                   "contentUsername": "contentusr", "contentPassword": "passw0rd",
                   "gameId": "example-game-id",
                   "serverKey": "00112233445566778899aabbccddeeff"},
        "gameSecret": "0123456789abcdef0123456789abcdef",
        "ads": {"gameId": "1234567"},
        "gamesService": {"leaderboard_high_score": "LB", "achievement_top_scorer": "A1",
                         "achievement_master_dribbler": "A2", "achievement_crossbar_challenge": "A3",
                         "achievement_collector": "A4", "achievement_talented": "A5"}})";
    engine::LogCapture log;
    Const::LoadSettings(engine::Settings::Parse(text, "test settings"));

    EXPECT_EQ(Const::URL_REQUEST, "https://game.example.com/api/v2/request");
    EXPECT_EQ(Const::URL_GET_CONTENT, "https://content.example.com/api/v1/request");
    EXPECT_EQ(Const::AUTH_USERNAME, "exampleuser");
    EXPECT_EQ(Const::AUTH_PASSWORD, "example-password18");
    EXPECT_EQ(Const::AUTH_CONTENT_USERNAME, "contentusr");
    EXPECT_EQ(Const::AUTH_CONTENT_PASSWORD, "passw0rd");
    EXPECT_EQ(Const::GAME_SECRET, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(Const::SERVER_KEY_SECRET, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(Const::GAME_ID, "example-game-id");
    EXPECT_EQ(Const::ADS_GAME_ID, "1234567");
    EXPECT_EQ(GPGSIds::leaderboard_high_score, "LB");
    EXPECT_EQ(GPGSIds::achievement_talented, "A5");
    // Complete and well-formed settings must load without a single warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // The last two strings are only the beginnings of their keys, so a log line that printed a
    // shortened key would be found as well.
    for (const char* secret : {"example-password18", "passw0rd", "0123456789abcdef0123", "00112233445566"}) {
        EXPECT_FALSE(log.Contains(secret)) << secret;
    }
}

TEST(ConstTest, CommittedDefaultsLeaveTheServerOff) {
    // KV_ASSET_DIR must be a string literal here, since it is joined to the file name at compile
    // time.
    Const::LoadSettings(engine::Settings::LoadFile(KV_ASSET_DIR "/settings.default.json"));
    EXPECT_EQ(Const::URL_REQUEST, "");
    EXPECT_EQ(Const::URL_GET_CONTENT, "");
    EXPECT_EQ(Const::SERVER_KEY_SECRET, "");
    EXPECT_EQ(Const::GAME_ID, "");
    // The default file has to carry a game secret of full length, because LoadSettings throws
    // without one.
    EXPECT_EQ(Const::GAME_SECRET.size(), 32u);
}

TEST(ConstTest, MissingGameSecretStopsTheStartAndMalformedKeysAreReported) {
    // A missing secret and an empty one are treated alike.
    EXPECT_THROW(Const::LoadSettings(engine::Settings::Parse(R"({"server": {}})", "no secret")), engine::SettingsError);
    EXPECT_THROW(Const::LoadSettings(engine::Settings::Parse(R"({"gameSecret": ""})", "empty")), engine::SettingsError);

    engine::LogCapture log;
    // A secret that is present but malformed does not throw; it is reported and the load goes on.
    // The server key of 3 digits matches none of the accepted lengths, which stand for 16, 24 or
    // 32 bytes. The messages name the setting and the rule, not the value.
    Const::LoadSettings(engine::Settings::Parse(R"({"gameSecret": "Not-Hex", "server": {"serverKey": "abc"}})", "odd"));
    EXPECT_TRUE(log.Contains("gameSecret is not 32 lowercase hexadecimal digits"));
    EXPECT_TRUE(log.Contains("server.serverKey is not 32, 48 or 64 hexadecimal digits"));
    EXPECT_FALSE(log.Contains("Not-Hex"));
}

}  // namespace

namespace {

// Basic credentials travel with every request: plain http only to this machine.
TEST(ConstTest, ServerAddressesCarryCredentialsOnlyOverHttpsOrToThisMachine) {
    struct Case {
        const char* host;
        const char* url;  // what the game uses; empty when the address is refused
    };
    const Case cases[] = {
        {"game.example.com", "https://game.example.com/api/v2/request"},
        {"127.0.0.1:8443", "https://127.0.0.1:8443/api/v2/request"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/api/v2/request"},
        {"http://localhost:8080/", "http://localhost:8080/api/v2/request"},
        {"HTTP://[::1]:9000", "HTTP://[::1]:9000/api/v2/request"},
        {"http://game.example.com", ""},
        {"http://127.0.0.1.example.com", ""},
        {"http://user@game.example.com", ""},
        {"ftp://127.0.0.1", ""},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // The host is placed in the JSON text unescaped, so a new case must not contain quotes or
        // backslashes. The server key is valid in every case, so the host alone decides the
        // result.
        const std::string text = std::string(R"({"gameSecret": "0123456789abcdef0123456789abcdef",
            "server": {"gameHost": ")") + c.host + R"(", "serverKey": "00112233445566778899aabbccddeeff"}})";
        Const::LoadSettings(engine::Settings::Parse(text, "test settings"));
        EXPECT_EQ(Const::URL_REQUEST, c.url) << c.host;
        EXPECT_EQ(Const::IsGameServerConfigured(), std::string(c.url) != "") << c.host;
        // A refused address must be reported under its setting's name, and an accepted one must
        // not be mentioned.
        EXPECT_EQ(log.Contains("server.gameHost"), std::string(c.url).empty()) << c.host;
    }
    // The static values outlive this test, so settings without a server section are loaded before
    // leaving.
    Const::LoadSettings(engine::Settings::Parse(R"({"gameSecret": "0123456789abcdef0123456789abcdef"})", "empty"));
}

}  // namespace
