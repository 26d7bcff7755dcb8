// Two kickvane-server processes on one PostgreSQL database, as behind a load balancer: any process
// answers any request, and one that dies loses nothing another already answered.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/platform/IdToken.h"
#include "tests/server/LocalPostgres.h"
#include "tests/server/ServerHarness.h"
#include "tools/server/PostgresStore.h"

namespace kvtest {
namespace {

using namespace std::chrono_literals;

// One server process with its own folder (settings, policy, log).
struct Node {
    Node(const std::string& url) : process(dir.Path(), {"--db-url", url, "--threads", "16"}) {
        WriteSettings(dir.Path(), TestSecrets{});
        std::ofstream(dir.Path() / "policy.txt") << "Policy";
    }
    std::unique_ptr<TestClient> Client() { return std::make_unique<TestClient>("http", process.Port(), TestSecrets{}); }
    TempDir dir;
    ServerProcess process;
};

class ServerClusterTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalPostgres* postgres = LocalPostgres::Shared();
        if (!postgres) GTEST_SKIP() << "PostgreSQL cannot start here: " << LocalPostgres::StartFailure();
        url = postgres->NewDatabase();
        a = std::make_unique<Node>(url);
        b = std::make_unique<Node>(url);
        ASSERT_TRUE(a->process.Start()) << a->process.Failure();
        ASSERT_TRUE(b->process.Start()) << b->process.Failure();
    }
    std::string url;
    std::unique_ptr<Node> a, b;
};

TEST_F(ServerClusterTest, OnePlayerServedByBothProcessesInTurn) {
    auto onA = a->Client();
    auto onB = b->Client();
    const std::string email = "alternating@example.com";
    const std::string token = onA->Login(email);
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(onB->Game("user.get_profile", email, token).error, 2001);
    EXPECT_EQ(onA->Game("user.create_profile", email, token).error, 0);
    EXPECT_EQ(onB->Game("user.create_profile", email, token).error, 2002);
    EXPECT_EQ(onB->Game("user.finish_tutorial", email, token).error, 0);
    EXPECT_EQ(onA->Game("user.get_profile", email, token).data["TutorialStatus"], 1);

    // A renewal on one process; the same renewal repeated on the other within the grace period gets
    // the same new token, and the old token is spent on both.
    Answer renewed = onB->Game("auth.refresh_token", email, token, {{"token", token}});
    ASSERT_EQ(renewed.error, 0) << renewed.body;
    Answer again = onA->Game("auth.refresh_token", email, token, {{"token", token}});
    ASSERT_EQ(again.error, 0) << again.body;
    EXPECT_EQ(again.data["token"], renewed.data["token"]);
    const std::string fresh = renewed.data["token"];
    EXPECT_EQ(onA->Game("user.get_profile", email, token).error, 3002);
    EXPECT_EQ(onB->Game("user.get_profile", email, fresh).data["UserId"], email);
    EXPECT_EQ(onA->Game("user.get_profile", email, fresh).error, 0);
}

TEST_F(ServerClusterTest, ACreationSentToBothProcessesAtOnceMakesOneProfileAndOne2002) {
    for (int round = 0; round < 20; ++round) {
        const std::string email = "race" + std::to_string(round) + "@example.com";
        const std::string token = a->Client()->Login(email);
        ASSERT_FALSE(token.empty());
        std::atomic<int> ready{0};
        int errors[2] = {-1, -1};
        std::vector<std::thread> senders;
        for (int side = 0; side < 2; ++side) {
            senders.emplace_back([&, side] {
                auto client = (side == 0 ? a : b)->Client();
                client->Game("utility.get_time", "", "");  // the connection is open before the race
                ++ready;
                while (ready < 2) std::this_thread::yield();
                errors[side] = client->Game("user.create_profile", email, token).error;
            });
        }
        for (std::thread& t : senders) t.join();
        std::multiset<int> outcome(errors, errors + 2);
        EXPECT_EQ(outcome, (std::multiset<int>{0, 2002})) << email;
    }
}

// New players arrive in a burst on both processes; one is killed partway through it.
TEST_F(ServerClusterTest, AProcessKilledMidBurstLosesNoAnsweredProfileAndTheOtherGoesOn) {
    constexpr int kWorkers = 12;
    constexpr int kPlayersEach = 150;
    std::atomic<bool> killed{false};
    std::atomic<int> answeredByA{0}, answeredByBAfterKill{0}, failedOnB{0}, failedOnA{0};
    std::mutex mutex;
    std::set<std::string> acknowledged;
    std::map<std::string, int> creationsAnsweredOk;
    const auto deadline = std::chrono::steady_clock::now() + 20s;

    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            auto onA = a->Client();
            auto onB = b->Client();
            // A request to the given side; one that A never answered goes to B instead, as a load
            // balancer sends it to a live process.
            auto send = [&](bool toA, const std::function<Answer(TestClient&)>& request) {
                if (toA) {
                    Answer answer = request(*onA);
                    if (answer.status == 200) {
                        ++answeredByA;
                        return answer;
                    }
                    ++failedOnA;
                }
                const bool afterKill = killed;
                Answer answer = request(*onB);
                if (answer.status != 200) ++failedOnB;
                else if (afterKill) ++answeredByBAfterKill;
                return answer;
            };
            for (int i = 0; i < kPlayersEach && std::chrono::steady_clock::now() < deadline; ++i) {
                const std::string email = "burst-" + std::to_string(w) + "-" + std::to_string(i) + "@example.com";
                const bool loginOnA = (i + w) % 2 == 0;
                const engine::JsonValue id = {
                    {"token", engine::MakeIdToken({email, NowSeconds() + 600}, TestSecrets{}.idTokenKey)}};
                Answer login = send(loginOnA, [&](TestClient& c) { return c.Game("auth.login", email, "", id); });
                if (login.error != 0) continue;
                const std::string token = login.data["token"];
                Answer created = send(!loginOnA, [&](TestClient& c) {
                    return c.Game("user.create_profile", email, token);
                });
                std::lock_guard<std::mutex> lock(mutex);
                if (created.error == 0) {
                    acknowledged.insert(email);
                    ++creationsAnsweredOk[email];
                } else {
                    // Only a creation A made just before it died, unanswered and then retried on B.
                    EXPECT_EQ(created.error, 2002) << email << ": " << created.body;
                }
            }
        });
    }
    while (answeredByA < 300 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    a->process.Kill();
    killed = true;
    for (std::thread& t : workers) t.join();

    EXPECT_GE(answeredByA.load(), 300);
    EXPECT_GT(failedOnA.load(), 0) << "the kill came after the burst";
    EXPECT_EQ(failedOnB.load(), 0) << "the surviving process stopped answering";
    EXPECT_GT(answeredByBAfterKill.load(), 100);
    for (const auto& [email, count] : creationsAnsweredOk) EXPECT_EQ(count, 1) << email << " was created twice";

    // Every profile a player was told exists is in the database.
    kickvane::server::PostgresStore store(url, 1);
    kickvane::server::ProfileStore::Transaction read(store, kickvane::server::Access::Read);
    size_t missing = 0;
    for (const std::string& email : acknowledged) {
        if (!read->FindProfile(email)) ++missing;
    }
    EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged profiles";
    EXPECT_GT(acknowledged.size(), 500u);
    EXPECT_EQ(b->process.Stop(), 0);
}

}  // namespace
}  // namespace kvtest
