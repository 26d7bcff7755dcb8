// The reference server's two stores under 64 loopback clients, with real kickvane-server
// processes: on SQLite, on PostgreSQL with one process, and on PostgreSQL with two processes
// sharing the database (the clients spread over both, as a load balancer would spread them).
//
// Two loads, each for 3 s with every client sending its next request as soon as the last is
// answered: a profile read with a valid session, and a new player's sign-in plus profile creation
// (counted as one operation of two requests). Reported: operations per second, p50 and p99
// latency, and where the time went: CPU of the server processes and of the database server (in
// cores, CPU seconds over wall seconds), and of the clients (this process); on PostgreSQL also
// how many of its backends were, on average, busy on a request, and how many of those were waiting
// for a lock (row locks and the database's internal locks) or for the disk, sampled every 20 ms.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <libpq-fe.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/IdToken.h"
#include "tests/server/LocalPostgres.h"
#include "tests/server/ServerHarness.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace kvtest;

constexpr int kClients = 64;

// utime + stime of a process, in seconds.
double ProcessCpu(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

pid_t ParentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

// The database server: its postmaster and every backend it started. Backends come and go, so
// this is sampled over the live ones; the pool keeps its connections for the whole run.
double DatabaseCpu(const LocalPostgres& postgres) {
    std::ifstream pidFile(postgres.DataDir() / "postmaster.pid");
    pid_t postmaster = 0;
    pidFile >> postmaster;
    if (postmaster <= 0) return 0;
    double total = ProcessCpu(postmaster);
    DIR* proc = ::opendir("/proc");
    while (dirent* entry = proc ? ::readdir(proc) : nullptr) {
        pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid > 0 && ParentOf(pid) == postmaster) total += ProcessCpu(pid);
    }
    if (proc) ::closedir(proc);
    return total;
}

double SelfCpu() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Node {
    explicit Node(const std::vector<std::string>& args) : process(dir.Path(), args) {
        WriteSettings(dir.Path(), TestSecrets{});
        std::ofstream(dir.Path() / "policy.txt") << "Policy";
    }
    TempDir dir;
    ServerProcess process;
};

// store: 0 SQLite, 1 PostgreSQL; processes: 1 or 2; load: 0 profile read, 1 sign-in + creation.
void BM_ServerStore(benchmark::State& state) {
    const bool postgres = state.range(0) == 1;
    const int processes = static_cast<int>(state.range(1));
    const bool signUps = state.range(2) == 1;
    LocalPostgres* database = nullptr;
    std::vector<std::string> args = {"--threads", "64"};
    if (postgres) {
        database = LocalPostgres::Shared();
        if (!database) {
            state.SkipWithError(("PostgreSQL cannot start here: " + LocalPostgres::StartFailure()).c_str());
            return;
        }
        args.push_back("--db-url");
        args.push_back(database->NewDatabase());
    }
    for (auto _ : state) {
        std::vector<std::unique_ptr<Node>> nodes;
        for (int i = 0; i < processes; ++i) {
            nodes.push_back(std::make_unique<Node>(args));
            if (!nodes.back()->process.Start()) {
                state.SkipWithError(nodes.back()->process.Failure().c_str());
                return;
            }
        }
        // Each client on its own keep-alive connection, to the processes in turn.
        std::vector<std::unique_ptr<TestClient>> clients;
        std::vector<std::string> emails(kClients), tokens(kClients);
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(std::make_unique<TestClient>("http", nodes[i % processes]->process.Port(), TestSecrets{}));
            if (!signUps) {
                emails[i] = "reader" + std::to_string(i) + "@example.com";
                tokens[i] = clients[i]->Login(emails[i]);
                clients[i]->Game("user.create_profile", emails[i], tokens[i]);
            }
        }
        const std::string idKey = TestSecrets{}.idTokenKey;

        std::atomic<bool> stop{false};
        std::vector<std::vector<double>> latencies(kClients);
        std::atomic<int> failures{0};
        const double serverCpu0 = [&] {
            double total = 0;
            for (auto& node : nodes) total += ProcessCpu(node->process.Pid());
            return total;
        }();
        const double dbCpu0 = database ? DatabaseCpu(*database) : 0;
        const double selfCpu0 = SelfCpu();
        const Clock::time_point started = Clock::now();
        std::vector<std::thread> threads;
        // What the database's backends are doing, sampled on a connection of its own.
        double samples = 0, active = 0, lockWaits = 0, ioWaits = 0;
        std::thread sampler;
        if (database) {
            sampler = std::thread([&, url = args.back()] {
                PGconn* connection = PQconnectdb(url.c_str());
                while (!stop && PQstatus(connection) == CONNECTION_OK) {
                    PGresult* result = PQexec(connection,
                                              "SELECT COALESCE(wait_event_type, 'CPU'), COUNT(*) FROM pg_stat_activity "
                                              "WHERE backend_type = 'client backend' AND state = 'active' "
                                              "AND pid <> pg_backend_pid() GROUP BY 1");
                    samples += 1;
                    for (int row = 0; PQresultStatus(result) == PGRES_TUPLES_OK && row < PQntuples(result); ++row) {
                        const std::string type = PQgetvalue(result, row, 0);
                        const double count = std::atof(PQgetvalue(result, row, 1));
                        active += count;
                        if (type == "Lock" || type == "LWLock") lockWaits += count;
                        if (type == "IO") ioWaits += count;
                    }
                    PQclear(result);
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                PQfinish(connection);
            });
        }
        for (int i = 0; i < kClients; ++i) {
            threads.emplace_back([&, i] {
                TestClient& client = *clients[i];
                for (int n = 0; !stop; ++n) {
                    const Clock::time_point start = Clock::now();
                    bool ok;
                    if (signUps) {
                        const std::string email = "new" + std::to_string(i) + "-" + std::to_string(n) + "@example.com";
                        const engine::JsonValue id = {
                            {"token", engine::MakeIdToken({email, NowSeconds() + 600}, idKey)}};
                        Answer login = client.Game("auth.login", email, "", id);
                        ok = login.error == 0 &&
                             client.Game("user.create_profile", email, login.data["token"]).error == 0;
                    } else {
                        ok = client.Game("user.get_profile", emails[i], tokens[i]).error == 0;
                    }
                    latencies[i].push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                    if (!ok) ++failures;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        stop = true;
        for (std::thread& t : threads) t.join();
        if (sampler.joinable()) sampler.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        double serverCpu = -serverCpu0;
        for (auto& node : nodes) serverCpu += ProcessCpu(node->process.Pid());
        const double dbCpu = database ? DatabaseCpu(*database) - dbCpu0 : 0;
        const double selfCpu = SelfCpu() - selfCpu0;
        for (auto& node : nodes) node->process.Stop();

        std::vector<double> all;
        for (auto& each : latencies) all.insert(all.end(), each.begin(), each.end());
        std::sort(all.begin(), all.end());
        auto percentile = [&](double q) { return all.empty() ? 0.0 : all[static_cast<size_t>(q * (all.size() - 1))]; };
        state.SetIterationTime(seconds);
        state.counters["ops_per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["p50_ms"] = percentile(0.50) / 1000.0;
        state.counters["p99_ms"] = percentile(0.99) / 1000.0;
        state.counters["failures"] = failures.load();
        state.counters["server_cores"] = serverCpu / seconds;
        state.counters["db_cores"] = dbCpu / seconds;
        state.counters["client_cores"] = selfCpu / seconds;
        if (samples > 0) {
            state.counters["db_busy"] = active / samples;
            state.counters["db_lock_wait"] = lockWaits / samples;
            state.counters["db_io_wait"] = ioWaits / samples;
        }
    }
}
BENCHMARK(BM_ServerStore)
    ->ArgNames({"postgres", "processes", "signup"})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({1, 2, 0})
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Args({1, 2, 1})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
