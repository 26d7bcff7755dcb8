// Peak memory of the whole game as main() runs it, with the autoplay bot playing one round:
// headless with nothing drawn, and headless drawing offscreen for a screenshot near the end of
// the round. Reported as a counter: the process's peak resident memory during the run (reset
// before it). Memory the allocator keeps from an earlier case counts in a later one, so run one
// case per process (--benchmark_filter) for figures to compare with /usr/bin/time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSystems.h"
#include "app/GameSetup.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "game/framework/Singleton.h"

namespace {

// A field of /proc/self/status in kB (VmHWM is the peak resident size); -1 where it cannot be read.
long StatusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

// Sets the peak back to what is resident now, so each run reports its own peak.
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return static_cast<bool>(out.flush());
}

void BM_PeakMemoryOfARound(benchmark::State& state, bool drawn) {
    engine::Log::SetConsole(false);
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kv-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary data directory");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(pattern);
        std::filesystem::create_directories(pattern);
        std::vector<std::string> args = {"--headless", "--autoplay", "--rounds", "1", "--data-dir", pattern};
        if (drawn) args.insert(args.end(), {"--screenshot", "50:" + pattern + "/round.png"});
        kickvane::AppHooks hooks;
        hooks.addSystems = [](kickvane::RunContext& context) {
            kickvane::AddEngineSystems(context);
            kickvane::AddGame(context);
        };
        std::ostringstream out, err;
        if (!ResetPeak()) {
            state.SkipWithError("the peak memory cannot be reset here (/proc/self/clear_refs)");
            break;
        }
        int code = kickvane::RunCommandLine(args, hooks, out, err);
        peak = StatusKb("VmHWM");
        Tromlet::Singleton<>::Quitting = false;
        if (code != 0) {
            state.SkipWithError(("the run ended with exit code " + std::to_string(code) + ": " + err.str()).c_str());
            break;
        }
    }
    state.counters["peak_MB"] = peak / 1024.0;
    std::filesystem::remove_all(pattern);
    engine::Log::SetConsole(true);
}
BENCHMARK_CAPTURE(BM_PeakMemoryOfARound, nothing_drawn, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PeakMemoryOfARound, drawn_offscreen, true)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
