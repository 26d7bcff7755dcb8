// Cost of a frame while a house advertisement covers the game: drawn offscreen at 540 x 960, and
// with nothing drawn (what a covered frame costs the frame loop itself).
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/ScriptedAds.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Covered {
    explicit Covered(engine::RenderBackend backend) {
        world.AddSystem<engine::Input>();
        world.AddSystem<engine::RenderSystem>(engine::RenderOptions{.backend = backend});
        engine::HouseAdsOptions options;
        options.lengthSeconds = 1e9;  // it stays up for the whole run
        ads = &world.AddSystemAs<engine::AdsService, engine::ScriptedAds>(world, options);
        ads->Initialize("1000001");
        while (!ads->IsReady("rewardedVideo")) world.Frame(kFrame);
        ads->Queue({engine::AdsOutcome::Player, 0});
        ads->Show("rewardedVideo");
        while (!world.IsCovered()) world.Frame(kFrame);
    }
    engine::World world;
    engine::ScriptedAds* ads = nullptr;
};

void BM_CoveredFrameDrawn(benchmark::State& state) {
    Covered c(engine::RenderBackend::Offscreen);
    for (auto _ : state) c.world.Frame(kFrame);
}
BENCHMARK(BM_CoveredFrameDrawn)->Unit(benchmark::kMillisecond);

void BM_CoveredFrameUndrawn(benchmark::State& state) {
    Covered c(engine::RenderBackend::None);
    for (auto _ : state) c.world.Frame(kFrame);
}
BENCHMARK(BM_CoveredFrameUndrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
