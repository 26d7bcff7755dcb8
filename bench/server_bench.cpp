// The reference server under 64 loopback clients, each repeating the login sequence's requests
// (auth.login, user.get_profile or user.create_profile, utility.get_time) on its own keep-alive
// connection. Reports requests per second and latency percentiles over the whole run.
//
// Two loads: clients that send their next request as soon as the last is answered (the most the
// server can do; with 64 requests always waiting, the latency there is mostly queueing), and
// clients that together send a fixed number of requests per second on a schedule. Latency is timed
// from the scheduled moment, so a stalled server cannot hide its stall by delaying the next send.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/json/Json.h"
#include "game/data/Encryption.h"
#include "tools/server/HttpFront.h"
#include "engine/platform/IdToken.h"
#include "tools/server/SqliteStore.h"
#include "tools/server/RequestApi.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace kickvane::server;

constexpr const char* kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
constexpr const char* kGameId = "bench-game";
constexpr const char* kIdKey = "bench-id-token-key";

struct Player {
    std::unique_ptr<httplib::Client> client;
    httplib::Headers headers;
    std::string email;
    std::string token;
    std::vector<double> latenciesUs;
    int failures = 0;

    // Paced runs: when the next request is due; unpaced: zero interval, each starts at once.
    Clock::time_point due{};
    Clock::duration interval{};

    // One request as the game sends it; the answer's error code, or -1.
    int Post(const std::string& type, const engine::JsonValue& data) {
        engine::JsonValue inner = engine::JsonValue::object();
        inner["req_type"] = type;
        inner["user_id"] = email;
        inner["token"] = token;
        inner["game_id"] = kGameId;
        if (!data.is_null()) inner["data"] = data;
        engine::JsonValue envelope = engine::JsonValue::object();
        envelope["game_id"] = kGameId;
        envelope["data"] = *Tromlet::Encryption::EncryptAES(engine::ToCompactText(inner), kKey);
        const std::string body = engine::ToCompactText(envelope);

        Clock::time_point start = Clock::now();
        if (interval != Clock::duration{}) {
            std::this_thread::sleep_until(due);
            start = due;
            due += interval;
        }
        auto result = client->Post("/api/v2/request", headers, body, "application/json");
        latenciesUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (!result || result->status != 200) return -1;
        auto answer = engine::TryParseJson(result->body);
        if (!answer || !(*answer)["error"].is_number_integer()) return -1;
        int error = (*answer)["error"];
        if (type == "auth.login" && error == 0) {
            auto plain = Tromlet::Encryption::DecryptAES((*answer)["data"].get<std::string>(), kKey);
            token = engine::ParseJson(*plain)["token"];
        }
        return error;
    }
};

void BM_ServerLoginSequence(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const double offeredPerSecond = static_cast<double>(state.range(1));  // 0: as fast as answered
    engine::Log::SetConsole(false);
    const fs::path dir = fs::temp_directory_path() / ("kv-server-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    std::ofstream(dir / "policy.txt") << "Policy";

    for (auto _ : state) {
        SqliteStore store((dir / "bench.sqlite").string(), clients);
        ApiConfig config;
        config.serverKey = kKey;
        config.gameId = kGameId;
        config.idTokenKey = kIdKey;
        config.policyFile = dir / "policy.txt";
        RequestApi api(store, config);
        HttpOptions http;
        http.port = 0;
        http.threads = clients;
        http.gameUsername = "benchgameus";
        http.gamePassword = "bench-password-18c";
        http.contentUsername = "benchconte";
        http.contentPassword = "bench123";
        // Each request's log line is built and written, to a log with no console.
        HttpFront front(api, http, [](std::string_view line) { engine::Log::Info(line); });
        const int port = front.Bind();
        std::thread listener([&] { front.Run(); });

        const std::string pair = http.gameUsername + ":" + http.gamePassword;
        const std::string auth = "Basic " + engine::Base64Encode(engine::Bytes(pair.begin(), pair.end()));
        std::vector<Player> players(static_cast<size_t>(clients));
        for (int i = 0; i < clients; ++i) {
            Player& p = players[static_cast<size_t>(i)];
            p.client = std::make_unique<httplib::Client>("127.0.0.1", port);
            p.client->set_keep_alive(true);
            p.client->set_tcp_nodelay(true);
            p.headers = {{"Authorization", auth}};
            p.email = "bench" + std::to_string(i) + "@example.com";
        }

        std::atomic<bool> stop{false};
        const auto runFor = std::chrono::seconds(3);
        auto started = Clock::now();
        if (offeredPerSecond > 0) {
            const auto interval = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(clients / offeredPerSecond));
            for (int i = 0; i < clients; ++i) {
                Player& p = players[static_cast<size_t>(i)];
                p.interval = interval;
                p.due = started + interval * i / clients;
            }
        }
        std::vector<std::thread> threads;
        for (Player& p : players) {
            threads.emplace_back([&p, &stop] {
                const int64_t expiry = std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::system_clock::now().time_since_epoch()).count() + 3600;
                const engine::JsonValue idToken = {{"token", engine::MakeIdToken({p.email, expiry}, kIdKey)}};
                while (!stop) {
                    if (p.Post("auth.login", idToken) != 0) ++p.failures;
                    int profile = p.Post("user.get_profile", nullptr);
                    if (profile == 2001) profile = p.Post("user.create_profile", nullptr);
                    if (profile != 0) ++p.failures;
                    if (p.Post("utility.get_time", nullptr) != 0) ++p.failures;
                }
            });
        }
        std::this_thread::sleep_for(runFor);
        stop = true;
        for (std::thread& t : threads) t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        front.Stop();
        listener.join();

        std::vector<double> all;
        int failures = 0;
        for (Player& p : players) {
            all.insert(all.end(), p.latenciesUs.begin(), p.latenciesUs.end());
            failures += p.failures;
        }
        std::sort(all.begin(), all.end());
        auto percentile = [&](double q) { return all.empty() ? 0.0 : all[static_cast<size_t>(q * (all.size() - 1))]; };
        state.SetIterationTime(seconds);
        state.counters["requests"] = static_cast<double>(all.size());
        state.counters["req_per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["p50_ms"] = percentile(0.50) / 1000.0;
        state.counters["p99_ms"] = percentile(0.99) / 1000.0;
        state.counters["failures"] = failures;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_ServerLoginSequence)
    ->ArgNames({"clients", "offered_per_s"})
    ->Args({64, 0})
    ->Args({64, 5000})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
