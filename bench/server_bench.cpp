// The reference server under 64 loopback clients, each repeating the login sequence's requests
// (auth.login, user.get_profile or user.create_profile, utility.get_time) on its own keep-alive
// connection. Reports requests per second and latency percentiles over the whole run.
//
// Two loads: clients that send their next request as soon as the last is answered (the most the
// server can do; with 64 requests always waiting, the latency there is mostly queueing), and
// clients that together send a fixed number of requests per second on a schedule. Latency is timed
// from the scheduled moment, so a stalled server cannot hide its stall by delaying the next send.
//
// Then the two requests a live server answers most, each alone: a profile read with a valid
// session, and a new player's sign-in with the profile's creation. And a server under clients that
// misbehave: connections that trickle a request a byte at a time and idle keep-alive connections
// that reconnect when dropped, while one well-behaved client asks ten times a second.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/json/Json.h"
#include "game/data/Encryption.h"
#include "tools/server/HttpFront.h"
#include "engine/platform/IdToken.h"
#include "tools/server/SqliteStore.h"
#include "tools/server/RequestApi.h"
#include "tests/server/ServerHarness.h"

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

// The players' requests, latencies and failures as the benchmark's counters.
void Report(benchmark::State& state, std::vector<Player>& players, double seconds);

void BM_ServerLoginSequence(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const double offeredPerSecond = static_cast<double>(state.range(1));  // 0: as fast as answered
    engine::Log::SetConsole(false);
    const fs::path dir = fs::temp_directory_path() / ("kv-server-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    std::ofstream(dir / "policy.txt") << "Policy";

    for (auto _ : state) {
        std::error_code removed;
        fs::remove(dir / "bench.sqlite", removed);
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
        Report(state, players, seconds);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_ServerLoginSequence)
    ->ArgNames({"clients", "offered_per_s"})
    ->Args({64, 0})
    ->Args({64, 5000})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The server of one run, in-process, on a free loopback port.
struct BenchServer {
    explicit BenchServer(const fs::path& dir, int threads) {
        engine::Log::SetConsole(false);
        std::error_code ec;
        fs::remove(dir / "bench.sqlite", ec);
        std::ofstream(dir / "policy.txt") << "Policy";
        store = std::make_unique<SqliteStore>((dir / "bench.sqlite").string());
        ApiConfig config;
        config.serverKey = kKey;
        config.gameId = kGameId;
        config.idTokenKey = kIdKey;
        config.policyFile = dir / "policy.txt";
        api = std::make_unique<RequestApi>(*store, config);
        http.port = 0;
        http.threads = threads;
        http.maxPerAddress = 4096;  // every client of the benchmark is on loopback
        // KV_BENCH_IO_THREADS tries another number of connection threads than the default.
        if (const char* io = std::getenv("KV_BENCH_IO_THREADS")) http.ioThreads = std::atoi(io);
        http.gameUsername = "benchgameus";
        http.gamePassword = "bench-password-18c";
        http.contentUsername = "benchconte";
        http.contentPassword = "bench123";
        front = std::make_unique<HttpFront>(*api, http, [](std::string_view line) { engine::Log::Info(line); });
        port = front->Bind();
        listener = std::thread([this] { front->Run(); });
        const std::string pair = http.gameUsername + ":" + http.gamePassword;
        auth = "Basic " + engine::Base64Encode(engine::Bytes(pair.begin(), pair.end()));
    }
    // Seconds the stop took.
    double Stop() {
        if (!listener.joinable()) return 0;
        auto start = Clock::now();
        front->Stop();
        listener.join();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    ~BenchServer() { Stop(); }

    Player NewPlayer(const std::string& email) const {
        Player p;
        p.client = std::make_unique<httplib::Client>("127.0.0.1", port);
        p.client->set_keep_alive(true);
        p.client->set_tcp_nodelay(true);
        p.client->set_connection_timeout(5);
        p.client->set_read_timeout(5);
        p.headers = {{"Authorization", auth}};
        p.email = email;
        return p;
    }

    HttpOptions http;
    std::unique_ptr<ProfileStore> store;
    std::unique_ptr<RequestApi> api;
    std::unique_ptr<HttpFront> front;
    std::thread listener;
    std::string auth;
    int port = 0;
};

engine::JsonValue IdTokenFor(const std::string& email) {
    const int64_t expiry =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() +
        3600;
    return {{"token", engine::MakeIdToken({email, expiry}, kIdKey)}};
}

void Report(benchmark::State& state, std::vector<Player>& players, double seconds) {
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

fs::path BenchDir() {
    fs::path dir = fs::temp_directory_path() / ("kv-server-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    return dir;
}

// Each client signs in and creates its profile once, then reads that profile as fast as answered.
void BM_ServerProfileRead(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const fs::path dir = BenchDir();
    for (auto _ : state) {
        BenchServer server(dir, clients);
        std::vector<Player> players;
        for (int i = 0; i < clients; ++i) {
            players.push_back(server.NewPlayer("reader" + std::to_string(i) + "@example.com"));
            Player& p = players.back();
            if (p.Post("auth.login", IdTokenFor(p.email)) != 0 || p.Post("user.create_profile", nullptr) != 0) {
                state.SkipWithError("the setup's sign-in failed");
                return;
            }
            p.latenciesUs.clear();
        }
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        auto started = Clock::now();
        for (Player& p : players) {
            threads.emplace_back([&p, &stop] {
                while (!stop) {
                    if (p.Post("user.get_profile", nullptr) != 0) ++p.failures;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        stop = true;
        for (std::thread& t : threads) t.join();
        Report(state, players, std::chrono::duration<double>(Clock::now() - started).count());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_ServerProfileRead)->ArgNames({"clients"})->Arg(64)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

// New players one after another: auth.login, then user.create_profile. One pair is two requests.
void BM_ServerSignInAndCreate(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const fs::path dir = BenchDir();
    for (auto _ : state) {
        BenchServer server(dir, 64);
        std::vector<Player> players;
        for (int i = 0; i < clients; ++i) players.push_back(server.NewPlayer(""));
        std::atomic<bool> stop{false};
        std::atomic<int> pairs{0};
        std::vector<std::thread> threads;
        auto started = Clock::now();
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back([&, i] {
                Player& p = players[static_cast<size_t>(i)];
                for (int n = 0; !stop; ++n) {
                    p.email = "new" + std::to_string(i) + "-" + std::to_string(n) + "@example.com";
                    p.token.clear();
                    if (p.Post("auth.login", IdTokenFor(p.email)) != 0 || p.Post("user.create_profile", nullptr) != 0) {
                        ++p.failures;
                    } else {
                        ++pairs;
                    }
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        stop = true;
        for (std::thread& t : threads) t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        Report(state, players, seconds);
        state.counters["signups_per_s"] = pairs / seconds;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_ServerSignInAndCreate)->ArgNames({"clients"})->Arg(64)->Arg(256)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

// Misbehaving connections, held from one thread: tricklers send a request's header one byte per
// interval and never finish it; idlers send one whole request, read its answer and then say
// nothing. Both reconnect when the server drops them.
class Misbehavers {
public:
    Misbehavers(int port, int tricklers, int idlers, std::string idleRequest, Clock::duration interval)
        : _port(port), _idleRequest(std::move(idleRequest)), _interval(interval) {
        for (int i = 0; i < tricklers + idlers; ++i) _conns.push_back({-1, i < tricklers, 0, {}});
        _thread = std::thread([this] { Loop(); });
    }
    ~Misbehavers() {
        _stop = true;
        _thread.join();
        for (Conn& c : _conns) {
            if (c.fd >= 0) ::close(c.fd);
        }
    }
    int Reconnects() const { return _reconnects; }

private:
    struct Conn {
        int fd;
        bool trickle;
        size_t sent;
        Clock::time_point next;
    };
    void Open(Conn& c) {
        c.fd = kvtest::ConnectLoopback(_port);
        c.sent = 0;
        c.next = Clock::now();
        if (c.fd >= 0 && !c.trickle) {
            if (::send(c.fd, _idleRequest.data(), _idleRequest.size(), MSG_NOSIGNAL) < 0) {
                ::close(c.fd);
                c.fd = -1;
            }
        }
    }
    void Loop() {
        static const std::string header = "POST /api/v2/request HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " +
                                          std::string(4000, 'a');
        for (Conn& c : _conns) Open(c);
        while (!_stop) {
            std::vector<pollfd> watch;
            for (Conn& c : _conns) watch.push_back({c.fd, POLLIN, 0});
            ::poll(watch.data(), watch.size(), 20);
            const auto now = Clock::now();
            for (size_t i = 0; i < _conns.size(); ++i) {
                Conn& c = _conns[i];
                bool dropped = c.fd < 0;
                if (!dropped && (watch[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                    char sink[4096];
                    ssize_t n = ::recv(c.fd, sink, sizeof sink, MSG_DONTWAIT);
                    dropped = n == 0 || (n < 0 && errno != EAGAIN);
                    // A trickler that got an answer (a refusal) was dropped for all it cares.
                    dropped = dropped || (c.trickle && n > 0);
                }
                if (!dropped && c.trickle && now >= c.next) {
                    dropped = ::send(c.fd, header.data() + c.sent % header.size(), 1, MSG_NOSIGNAL) != 1;
                    ++c.sent;
                    c.next = now + _interval;
                }
                if (dropped) {
                    if (c.fd >= 0) ::close(c.fd);
                    ++_reconnects;
                    Open(c);
                }
            }
        }
    }
    int _port;
    std::string _idleRequest;
    Clock::duration _interval;
    std::vector<Conn> _conns;
    std::atomic<bool> _stop{false};
    std::atomic<int> _reconnects{0};
    std::thread _thread;
};

// One well-behaved client asks for the time ten times a second for five seconds, on a fresh
// connection each time (a phone coming back), while the misbehaving connections are held; then the
// server is stopped with them still there.
void BM_ServerMisbehavingClients(benchmark::State& state) {
    const int tricklers = static_cast<int>(state.range(0));
    const int idlers = static_cast<int>(state.range(1));
    const fs::path dir = BenchDir();
    for (auto _ : state) {
        BenchServer server(dir, 64);
        const std::string pair = server.http.contentUsername + ":" + server.http.contentPassword;
        const std::string form = R"({"req_type":"get_privacy"})";
        const std::string idle = "POST /api/v1/request HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic " +
                                 engine::Base64Encode(engine::Bytes(pair.begin(), pair.end())) +
                                 "\r\nContent-Type: application/json\r\nContent-Length: " +
                                 std::to_string(form.size()) + "\r\n\r\n" + form;
        auto misbehavers = std::make_unique<Misbehavers>(server.port, tricklers, idlers, idle,
                                                         std::chrono::milliseconds(1000));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::vector<Player> players;
        players.push_back(server.NewPlayer(""));
        int within1s = 0, within100ms = 0, asked = 0;
        auto due = Clock::now();
        const auto end = due + std::chrono::seconds(5);
        // Ten a second for five seconds; a request that waits its full two seconds delays the rest.
        for (int i = 0; i < 50 && Clock::now() < end; ++i) {
            std::this_thread::sleep_until(due);
            due += std::chrono::milliseconds(100);
            Player p = server.NewPlayer("");
            p.client->set_keep_alive(false);
            p.client->set_connection_timeout(2);
            p.client->set_read_timeout(2);
            const int error = p.Post("utility.get_time", nullptr);
            const double us = p.latenciesUs.back();
            ++asked;
            if (error == 0 && us < 1e6) ++within1s;
            if (error == 0 && us < 1e5) ++within100ms;
            players.front().latenciesUs.push_back(us);
            if (error != 0) ++players.front().failures;
        }
        // Drops before the stop: what the server's deadlines and caps cut off.
        const int reconnects = misbehavers->Reconnects();
        // The stop is waited for at most ten seconds with the clients still there; then they go.
        std::atomic<double> stopSeconds{-1};
        std::thread stopper([&] { stopSeconds = server.Stop(); });
        auto until = Clock::now() + std::chrono::seconds(10);
        while (stopSeconds < 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const double stopTook = stopSeconds < 0 ? 10.0 : stopSeconds.load();
        misbehavers.reset();
        stopper.join();
        Report(state, players, 5.0);
        state.counters["asked"] = asked;
        state.counters["within_1s"] = within1s;
        state.counters["within_100ms"] = within100ms;
        state.counters["stop_s"] = stopTook;  // 10 means at least ten seconds
        state.counters["reconnects"] = reconnects;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_ServerMisbehavingClients)
    ->ArgNames({"tricklers", "idlers"})
    ->Args({64, 0})
    ->Args({0, 128})
    ->Args({200, 300})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
