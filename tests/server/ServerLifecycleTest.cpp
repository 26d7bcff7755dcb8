// Token expiry and renewal, crashes, TLS, and what stops the server from starting.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "tests/server/ServerHarness.h"

namespace kvtest {
namespace {

class ServerLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSettings(dir.Path(), secrets);
        std::ofstream(dir.Path() / "policy.txt") << "Policy";
    }
    TestSecrets secrets;
    TempDir dir;
};

void SleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

TEST_F(ServerLifecycleTest, ExpiredTokenIsRenewedOnceWithAGracePeriodForASecondRenewal) {
    ServerProcess server(dir.Path(), {"--token-lifetime", "0.4", "--grace", "1.5"});
    ASSERT_TRUE(server.Start()) << server.Failure();
    TestClient client(server.Scheme(), server.Port(), secrets);
    const std::string email = "renew@example.com";
    const std::string first = client.Login(email);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(client.Game("user.create_profile", email, first).error, 0);

    SleepSeconds(0.5);
    EXPECT_EQ(client.Game("user.get_profile", email, first).error, 3002);

    Answer renewed = client.Game("auth.refresh_token", email, first, {{"token", first}});
    ASSERT_EQ(renewed.error, 0) << renewed.body;
    const std::string second = renewed.data["token"];
    EXPECT_NE(second, first);
    EXPECT_EQ(client.Game("user.get_profile", email, second).error, 0);
    // Another request that met the same expiry renews the same token: it gets the same answer.
    Answer again = client.Game("auth.refresh_token", email, first, {{"token", first}});
    EXPECT_EQ(again.error, 0);
    EXPECT_EQ(again.data["token"], second);
    // The replaced token itself stays expired.
    EXPECT_EQ(client.Game("user.get_profile", email, first).error, 3002);

    SleepSeconds(1.6);
    EXPECT_EQ(client.Game("auth.refresh_token", email, first, {{"token", first}}).error, 3001)
        << "after the grace period the old token is spent";
    // The second token has expired meanwhile too, and renews like the first.
    EXPECT_EQ(client.Game("user.get_profile", email, second).error, 3002);
    EXPECT_EQ(client.Game("auth.refresh_token", email, second, {{"token", second}}).error, 0);
    EXPECT_EQ(server.Stop(), 0);
}

// Clients create profiles as fast as they can while the server is killed; every profile whose
// creation was answered with success must be there after a restart, and so must its token.
TEST_F(ServerLifecycleTest, KillDuringABurstLosesNoAcknowledgedProfile) {
    ServerProcess server(dir.Path());
    ASSERT_TRUE(server.Start()) << server.Failure();
    const int port = server.Port();

    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> acknowledged;  // e-mail, token
    std::atomic<bool> stop{false};
    std::atomic<int> created{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            TestClient client("http", port, secrets);
            for (int i = 0; !stop; ++i) {
                const std::string email = "burst" + std::to_string(c) + "-" + std::to_string(i) + "@example.com";
                const std::string token = client.Login(email);
                if (token.empty()) break;
                if (client.Game("user.create_profile", email, token).error != 0) break;
                std::lock_guard<std::mutex> lock(mutex);
                acknowledged.emplace_back(email, token);
                ++created;
            }
        });
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (created < 200 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server.Kill();
    stop = true;
    for (std::thread& t : clients) t.join();
    ASSERT_GE(acknowledged.size(), 200u);

    ServerProcess restarted(dir.Path());
    ASSERT_TRUE(restarted.Start()) << restarted.Failure();
    TestClient client(restarted.Scheme(), restarted.Port(), secrets);
    size_t missing = 0;
    for (const auto& [email, token] : acknowledged) {
        Answer profile = client.Game("user.get_profile", email, token);
        if (profile.error != 0 || profile.data["UserId"] != email) ++missing;
    }
    EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged profiles";
    EXPECT_EQ(restarted.Stop(), 0);
}

TEST_F(ServerLifecycleTest, ServesHttpsWithTheGivenCertificate) {
    const std::string cert = (dir.Path() / "cert.pem").string();
    const std::string key = (dir.Path() / "key.pem").string();
    const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                             "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " +
                             cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ServerProcess server(dir.Path(), {"--tls-cert", cert, "--tls-key", key});
    ASSERT_TRUE(server.Start()) << server.Failure();
    EXPECT_EQ(server.Scheme(), "https");

    TestClient trusting("https", server.Port(), secrets, cert);
    Answer time = trusting.Game("utility.get_time", "", "");
    EXPECT_EQ(time.error, 0) << time.body;
    EXPECT_EQ(trusting.Content("get_privacy").data["content"], "Policy");
    // Plain HTTP to the TLS port gets nothing.
    TestClient plain("http", server.Port(), secrets);
    EXPECT_EQ(plain.Game("utility.get_time", "", "").status, 0);
    EXPECT_EQ(server.Stop(), 0);
}

TEST_F(ServerLifecycleTest, BadSettingsAndFlagsStopTheStartWithAClearMessage) {
    const std::string good = (dir.Path() / "settings.json").string();
    auto settingsWith = [&](const std::string& name, const std::string& key, const std::string& value) {
        TestSecrets s = secrets;
        if (key == "serverKey") s.serverKey = value;
        if (key == "gamePassword") s.gamePassword = value;
        if (key == "idTokenKey") s.idTokenKey = value;
        std::filesystem::create_directories(dir.Path() / name);
        return WriteSettings(dir.Path() / name, s).string();
    };
    const std::string policy = (dir.Path() / "policy.txt").string();
    const std::string db = (dir.Path() / "x.sqlite").string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--settings", settingsWith("a", "serverKey", "abc"), "--policy-file", policy, "--db", db}, 1,
         "server.serverKey"},
        {{"--settings", settingsWith("b", "serverKey", std::string(64, 'g')), "--policy-file", policy}, 1,
         "server.serverKey"},
        {{"--settings", settingsWith("c", "gamePassword", ""), "--policy-file", policy}, 1, "server.gamePassword"},
        {{"--settings", settingsWith("d", "idTokenKey", ""), "--policy-file", policy}, 1, "gamesService.idTokenKey"},
        {{"--settings", (dir.Path() / "none.json").string()}, 1, "none.json"},
        {{"--settings", good, "--policy-file", (dir.Path() / "missing.txt").string(), "--db", db}, 1, "missing.txt"},
        {{"--settings", good, "--policy-file", policy, "--db", (dir.Path() / "no/such/dir/x.sqlite").string()}, 1,
         "database"},
        {{"--settings", good, "--policy-file", policy, "--db", db, "--tls-cert", policy, "--tls-key", policy}, 1,
         "PEM"},
        {{"--settings", good, "--policy-file", policy, "--db", db, "--bind", "203.0.113.7", "--port", "0"}, 1,
         "Cannot listen"},
        {{"--settings", good, "--policy-file", policy, "--db-url",
          "postgresql://kv:db-secret-pw@127.0.0.1:1/kv?connect_timeout=2"},
         1, "Cannot connect to the database postgresql://kv@127.0.0.1:1/kv"},
        {{"--db-url", db}, 2, "--db-url needs a postgresql://"},
        {{"--db-connections", "0"}, 2, "--db-connections"},
        {{"--port", "70000"}, 2, "--port"},
        {{"--token-lifetime", "-1"}, 2, "--token-lifetime"},
        {{"--max-body"}, 2, "needs a value"},
        {{"--tls-cert", "a.pem"}, 2, "go together"},
        {{"--frobnicate"}, 2, "Unknown option"},
    };
    for (const Case& c : cases) {
        RunResult result = RunServerToEnd(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0] << " ...: " << result.stderrText;
        EXPECT_NE(result.stderrText.find(c.message), std::string::npos) << result.stderrText;
        EXPECT_EQ(result.stderrText.find(secrets.gamePassword), std::string::npos);
        EXPECT_EQ(result.stderrText.find("db-secret-pw"), std::string::npos);
    }
}

TEST_F(ServerLifecycleTest, ListensOnLoopbackUnlessToldOtherwise) {
    ServerProcess server(dir.Path());
    ASSERT_TRUE(server.Start()) << server.Failure();
    EXPECT_EQ(server.Host(), "127.0.0.1");
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace kvtest
