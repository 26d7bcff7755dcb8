// The start-up chain from the splash's first frame to its request for the game scene, with the
// splash's fades and hold set to nothing: loading the indicators, the scene table, the popups, the
// sounds, the phrase lookup, the game table, the fonts, the coin and the shop catalogue from the
// committed assets. Each run starts a fresh world.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "game/data/LocalSave.h"
#include "game/framework/Singleton.h"
#include "game/framework/SplashScreen.h"
#include "game/scenes/GameScenes.h"

namespace {

void BM_StartupChain(benchmark::State& state) {
    engine::Log::SetConsole(false);
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kv-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary data directory");
        return;
    }
    const engine::Settings settings =
        engine::Settings::LoadFile(std::filesystem::path(KV_ASSET_DIR) / "settings.default.json");
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Tromlet::Singleton<>::Quitting = false;
        auto world = std::make_unique<engine::World>();
        world->AddSystem<engine::AudioSystem>(*world, std::make_unique<engine::SilentBackend>());
        world->AddSystem<Tromlet::LocalSave>(pattern);
        Tromlet::RegisterGame(*world, settings);
        world->LoadScene(0);
        auto* splash = world->FindFirst<Tromlet::SplashScreen>();
        splash->BackgroundFadeInDuration = splash->LogoFadeInDuration = 0;
        splash->ShowDuration = splash->FadeOutDuration = 0;
        state.ResumeTiming();

        // The frames run back to back: whatever the workers still read holds the chain up.
        frames = 0;
        while (world->ActiveScene().BuildIndex() != 1 && frames < 100000) {
            world->Frame(1.0f / 60);
            ++frames;
        }

        state.PauseTiming();
        if (world->ActiveScene().BuildIndex() != 1) state.SkipWithError("the game scene was never asked for");
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(pattern);
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_StartupChain)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
