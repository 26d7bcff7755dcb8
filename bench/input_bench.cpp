#include <benchmark/benchmark.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

namespace {

using engine::Input;
using engine::ScriptedInputSource;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;

// N fingers land within one frame, stay down for ten frames, then lift together: finding each
// pointer's touch, handing out free finger ids and holding back a finger's second change all run
// over N touches at once.
void BM_SimultaneousTouches(benchmark::State& state) {
    const int fingers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Input input;
        auto& script = static_cast<ScriptedInputSource&>(input.AddSource(std::make_unique<ScriptedInputSource>()));
        for (int i = 0; i < fingers; ++i)
            script.Hold(kFrame * 0.5, Vec2{static_cast<float>(i % 540), static_cast<float>(i / 540)}, 10 * kFrame);
        state.ResumeTiming();
        for (int frame = 1; frame <= 13; ++frame) input.Refresh(frame * kFrame);
        benchmark::DoNotOptimize(input.TouchCount());
    }
    state.SetItemsProcessed(state.iterations() * fingers);
}
BENCHMARK(BM_SimultaneousTouches)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A long script of quick taps: each poll costs what is due, not what the whole script holds.
void BM_LongTapScript(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Input input;
        auto& script = static_cast<ScriptedInputSource&>(input.AddSource(std::make_unique<ScriptedInputSource>()));
        for (int i = 0; i < taps; ++i) script.Tap(i * 0.1, Vec2{270, 480});
        state.ResumeTiming();
        const int frames = static_cast<int>(taps * 0.1 / kFrame) + 10;
        for (int frame = 1; frame <= frames; ++frame) input.Refresh(frame * kFrame);
        benchmark::DoNotOptimize(input.TouchCount());
    }
    state.SetItemsProcessed(state.iterations() * taps);
}
BENCHMARK(BM_LongTapScript)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
