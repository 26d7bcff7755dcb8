// The reference server over loopback, spoken to as the game speaks to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/server/LocalPostgres.h"
#include "tests/server/ServerHarness.h"
#include "engine/platform/IdToken.h"

namespace kvtest {
namespace {

constexpr const char* kPolicy = "Our policy.\nLine two, with \"quotes\" and ü.\n";

// Every case runs on both stores: a SQLite file, and a PostgreSQL database of the test's own.
class ServerProtocolTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::vector<std::string> args;
        if (GetParam()) {
            LocalPostgres* postgres = LocalPostgres::Shared();
            if (!postgres) GTEST_SKIP() << "PostgreSQL cannot start here: " << LocalPostgres::StartFailure();
            args = {"--db-url", postgres->NewDatabase()};
        }
        WriteSettings(dir.Path(), secrets);
        std::ofstream(dir.Path() / "policy.txt") << kPolicy;
        server = std::make_unique<ServerProcess>(dir.Path(), args);
        ASSERT_TRUE(server->Start()) << server->Failure();
        client = std::make_unique<TestClient>(server->Scheme(), server->Port(), secrets);
    }
    void TearDown() override {
        client.reset();
        if (server) {
            EXPECT_EQ(server->Stop(), 0) << "SIGTERM must stop the server cleanly";
        }
    }
    engine::JsonValue IdTokenData(const std::string& email, int64_t expiry) const {
        return {{"token", engine::MakeIdToken({email, expiry}, secrets.idTokenKey)}};
    }

    TestSecrets secrets;
    TempDir dir;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<TestClient> client;
};

TEST_P(ServerProtocolTest, NewPlayerLoginSequenceThenReturningPlayer) {
    const std::string email = "new.player@example.com";
    Answer login = client->Game("auth.login", email, "", IdTokenData(email, NowSeconds() + 600));
    ASSERT_EQ(login.error, 0) << login.body;
    const std::string token = login.data["token"];
    EXPECT_EQ(token.size(), 64u);

    EXPECT_EQ(client->Game("user.get_profile", email, token).error, 2001);
    // An answer without an object carries an empty "data" string, and the members in this order.
    EXPECT_EQ(client->Game("user.get_profile", email, token).body,
              R"({"error":2001,"message":"User does not exist","data":""})");

    Answer created = client->Game("user.create_profile", email, token);
    ASSERT_EQ(created.error, 0) << created.body;
    EXPECT_EQ(engine::ToCompactText(created.data),
              R"({"UserId":"new.player@example.com","TutorialStatus":0,"LastPlaySeconds":0})");
    EXPECT_EQ(client->Game("user.create_profile", email, token).error, 2002);

    Answer finished = client->Game("user.finish_tutorial", email, token);
    ASSERT_EQ(finished.error, 0);
    EXPECT_EQ(finished.data["TutorialStatus"], 1);

    // A second login of the same account finds the profile with the tutorial done.
    const std::string again = client->Login(email);
    ASSERT_FALSE(again.empty());
    EXPECT_NE(again, token);
    Answer profile = client->Game("user.get_profile", email, again);
    ASSERT_EQ(profile.error, 0);
    EXPECT_EQ(profile.data["UserId"], email);
    EXPECT_EQ(profile.data["TutorialStatus"], 1);
}

TEST_P(ServerProtocolTest, CreateProfileTakesTheOptionalFieldsItCarries) {
    const std::string email = "fields@example.com";
    const std::string token = client->Login(email);
    Answer created = client->Game("user.create_profile", email, token,
                                  {{"UserId", email}, {"TutorialStatus", 1}, {"LastPlaySeconds", 1766500000}});
    ASSERT_EQ(created.error, 0) << created.body;
    EXPECT_EQ(client->Game("user.get_profile", email, token).data,
              created.data);
    EXPECT_EQ(created.data["LastPlaySeconds"], 1766500000);
    EXPECT_EQ(client->Game("user.create_profile", "other@example.com", client->Login("other@example.com"),
                           {{"TutorialStatus", 7}})
                  .error,
              1002);
}

TEST_P(ServerProtocolTest, TimeNeedsNoAccountAndIsTheServersClock) {
    Answer time = client->Game("utility.get_time", "", "");
    ASSERT_EQ(time.error, 0) << time.body;
    const int64_t ms = time.data["timestamp"];
    EXPECT_NEAR(static_cast<double>(ms) / 1000.0, static_cast<double>(NowSeconds()), 5.0);
    const std::string text = time.data["date_time"];
    EXPECT_EQ(text.size(), 24u) << text;  // 2026-12-23T21:23:24.123Z
    EXPECT_EQ(text.back(), 'Z');
}

TEST_P(ServerProtocolTest, PrivacyPolicyComesFromTheFileAsAPlainForm) {
    Answer policy = client->Content("get_privacy");
    ASSERT_EQ(policy.error, 0) << policy.body;
    EXPECT_EQ(policy.data["content"], kPolicy);
    EXPECT_EQ(policy.data["app_id"], "example.com");
    // A changed file is served without a restart.
    std::ofstream(dir.Path() / "policy.txt") << "Version two";
    EXPECT_EQ(client->Content("get_privacy").data["content"], "Version two");
    EXPECT_EQ(client->Content("get_terms").error, 1003);
    // A policy file that went missing is the server's fault, not the game's: 1001, no text.
    std::filesystem::remove(dir.Path() / "policy.txt");
    Answer missing = client->Content("get_privacy");
    EXPECT_EQ(missing.error, 1001);
    EXPECT_TRUE(missing.data.is_null());
}

// Every refusal of the game endpoint, each from a body that differs from a good one in one fault.
TEST_P(ServerProtocolTest, EachFaultOfARequestGetsItsCode) {
    const std::string email = "codes@example.com";
    const std::string token = client->Login(email);
    ASSERT_FALSE(token.empty());
    const std::string otherToken = client->Login("someone.else@example.com");
    const auto inner = [&](const std::string& type, const std::string& user, const std::string& tok) {
        return client->Envelope(R"({"req_type":")" + type + R"(","user_id":")" + user + R"(","token":")" + tok +
                                R"(","game_id":")" + secrets.gameId + R"("})");
    };
    struct Case {
        const char* what;
        std::function<Answer()> send;
        int error;
    };
    const std::string v2 = "/api/v2/request";
    auto raw = [&](std::string body) {
        return [&, body] { return client->Raw(v2, body, secrets.gameUsername, secrets.gamePassword); };
    };
    const std::vector<Case> cases = {
        {"body is not JSON", raw("{\"game_id\":"), 1901},
        {"body is an array", raw("[1,2]"), 1002},
        {"no data member", raw(R"({"game_id":"kickvane-test"})"), 1002},
        {"data is not a string", raw(R"({"game_id":"kickvane-test","data":{}})"), 1002},
        {"data without separator", raw(R"({"game_id":"kickvane-test","data":"00ff"})"), 1002},
        {"data with bad hex", raw(R"({"game_id":"kickvane-test","data":"zz:zz"})"), 1002},
        {"data under another key",
         raw(R"({"game_id":"kickvane-test","data":"000102030405060708090a0b0c0d0e0f:000102030405060708090a0b0c0d0e0f"})"),
         1002},
        {"wrong game id", raw(R"({"game_id":"another-game","data":")" +
                              engine::ParseJson(inner("utility.get_time", "", ""))["data"].get<std::string>() + "\"}"),
         1002},
        {"inner text is not JSON", raw(client->Envelope("{\"req_type\":")), 1901},
        {"inner text has no type", raw(client->Envelope(R"({"user_id":""})")), 1002},
        {"inner type is a number", raw(client->Envelope(R"({"req_type":5})")), 1002},
        {"inner payload is a string", raw(client->Envelope(R"({"req_type":"auth.login","data":"x"})")), 1002},
        {"unknown request type", raw(inner("user.delete_everything", email, token)), 1003},
        {"login without payload", raw(inner("auth.login", email, "")), 1002},
        {"login, bad signature",
         [&] {
             std::string id = engine::MakeIdToken({email, NowSeconds() + 600}, "another key");
             return client->Game("auth.login", email, "", {{"token", id}});
         },
         3001},
        {"login, expired ID token",
         [&] { return client->Game("auth.login", email, "", IdTokenData(email, NowSeconds() - 1)); }, 3001},
        {"login, ID token of another account",
         [&] { return client->Game("auth.login", email, "", IdTokenData("thief@example.com", NowSeconds() + 600)); },
         3001},
        {"profile, no token", [&] { return client->Game("user.get_profile", email, ""); }, 3001},
        {"profile, unknown token", [&] { return client->Game("user.get_profile", email, std::string(64, 'a')); },
         3001},
        {"profile, another player's token", [&] { return client->Game("user.get_profile", email, otherToken); },
         3001},
        {"finish tutorial without a profile", [&] { return client->Game("user.finish_tutorial", email, token); },
         2001},
        {"renewal of an unknown token",
         [&] { return client->Game("auth.refresh_token", email, token, {{"token", "feed"}}); }, 3001},
        {"renewal of another player's token",
         [&] { return client->Game("auth.refresh_token", email, token, {{"token", otherToken}}); }, 3001},
        {"content form not JSON",
         [&] { return client->Raw("/api/v1/request", "{", secrets.contentUsername, secrets.contentPassword); },
         1901},
        {"content form without type",
         [&] {
             return client->Raw("/api/v1/request", R"({"name":"Apk"})", secrets.contentUsername,
                                secrets.contentPassword);
         },
         1002},
    };
    for (const Case& c : cases) {
        Answer answer = c.send();
        EXPECT_EQ(answer.status, 200) << c.what;
        EXPECT_EQ(answer.error, c.error) << c.what << ": " << answer.body;
    }
    // None of that disturbed the good session.
    EXPECT_EQ(client->Game("user.create_profile", email, token).error, 0);
}

TEST_P(ServerProtocolTest, EachPathWantsItsOwnCredentials) {
    const std::string game = client->Envelope(R"({"req_type":"utility.get_time","game_id":"kickvane-test"})");
    const std::string form = R"({"req_type":"get_privacy","name":"Apk","app_id":"example.com"})";
    struct Case {
        const char* path;
        std::string body, username, password;
        bool withAuth;
        int status;
    };
    const TestSecrets& s = secrets;
    const std::vector<Case> cases = {
        {"/api/v2/request", game, s.gameUsername, s.gamePassword, true, 200},
        {"/api/v2/request", game, s.contentUsername, s.contentPassword, true, 401},
        {"/api/v2/request", game, s.gameUsername, s.gamePassword + "x", true, 401},
        {"/api/v2/request", game, s.gameUsername, "", true, 401},
        {"/api/v2/request", game, "", "", false, 401},
        {"/api/v1/request", form, s.contentUsername, s.contentPassword, true, 200},
        {"/api/v1/request", form, s.gameUsername, s.gamePassword, true, 401},
        {"/api/v1/request", form, s.contentUsername, "PASSW0RD", true, 401},
        {"/api/v1/request", form, "", "", false, 401},
    };
    for (const Case& c : cases) {
        Answer answer = client->Raw(c.path, c.body, c.username, c.password, c.withAuth);
        EXPECT_EQ(answer.status, c.status) << c.path << " as " << c.username;
        if (c.status == 200) {
            EXPECT_EQ(answer.error, 0) << answer.body;
        }
    }
}

TEST_P(ServerProtocolTest, OversizedBodiesAreRefusedAndTheServerGoesOn) {
    const std::string huge(200 * 1024, 'a');
    for (const char* path : {"/api/v2/request", "/api/v1/request"}) {
        Answer answer = client->Raw(path, huge, secrets.gameUsername, secrets.gamePassword);
        EXPECT_EQ(answer.status, 413) << path;
    }
    // Deeply nested JSON just under the cap is refused as bad JSON, not followed down.
    const std::string deep = std::string(30000, '[') + std::string(30000, ']');
    EXPECT_EQ(client->Raw("/api/v2/request", deep, secrets.gameUsername, secrets.gamePassword).error, 1901);
    EXPECT_EQ(client->Game("utility.get_time", "", "").error, 0);
}

TEST_P(ServerProtocolTest, OneLogLinePerRequestWithoutSecrets) {
    const std::string email = "private.person@example.com";
    const std::string idToken = engine::MakeIdToken({email, NowSeconds() + 600}, secrets.idTokenKey);
    Answer login = client->Game("auth.login", email, "", {{"token", idToken}});
    const std::string token = login.data["token"];
    client->Game("user.get_profile", email, token);
    client->Game("user.create_profile", email, token);
    client->Game("auth.refresh_token", email, token, {{"token", token}});
    client->Game(email, email, token);  // an e-mail address as the request type
    client->Content("get_privacy");
    client->Raw("/api/v2/request", "{}", secrets.gameUsername, "wrong");

    const std::string log = server->LogWith("/api/", 7);
    for (const std::string& secret : {email, token, idToken, secrets.gamePassword, secrets.contentPassword,
                                      secrets.serverKey, secrets.idTokenKey}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds a secret:\n" << log;
    }
    EXPECT_EQ(Occurrences(log, "/api/"), 7) << log;
    EXPECT_NE(log.find("POST /api/v2/request 200 user.get_profile error=2001"), std::string::npos) << log;
    EXPECT_NE(log.find("(unknown type) error=1003"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /api/v2/request 401"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerProtocolTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "PostgreSQL" : "SQLite"); });

}  // namespace
}  // namespace kvtest
