// A running round: the whole game started headless from the committed assets, the start-up
// popups answered as a player would (so none is left over the pitch), the home screen's Play pressed, and the ball kicked about while the clock runs; a round that ends is retried at
// once, outside the timing. Three figures: one frame of logic and physics with nothing drawn,
// one frame drawn offscreen at 540 x 960, and a minute of play run as fast as it goes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "game/data/DataSelf.h"
#include "game/data/LocalSave.h"
#include "game/framework/ScreenBase.h"
#include "game/framework/Singleton.h"
#include "game/popups/PopupBase.h"
#include "game/gameplay/ExtraTimeandSalary.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/TapArea.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/HomeUI.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class RunningRound {
public:
    // No backend: no render system at all, so nothing is even walked for drawing.
    explicit RunningRound(std::optional<engine::RenderBackend> backend) {
        engine::Log::SetConsole(false);
        std::string pattern = std::filesystem::temp_directory_path().string() + "/kv-round-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) return;
        _dir = pattern;
        Tromlet::Singleton<>::Quitting = false;
        engine::WorldOptions options;
        options.settleBackgroundWork = true;
        world = std::make_unique<engine::World>(options);
        world->AddSystem<engine::Input>();
        if (backend) {
            engine::RenderOptions render;
            render.backend = *backend;
            auto& system = world->AddSystem<engine::RenderSystem>(render);
            // As the game runs it: with no pixels kept, a frame is never drawn.
            if (*backend == engine::RenderBackend::None) system.SetDrawOnRequest(true);
        }
        world->AddSystem<engine::AudioSystem>(*world, std::make_unique<engine::SilentBackend>());
        world->AddSystem<Tromlet::LocalSave>(_dir);
        Tromlet::RegisterGame(*world, engine::Settings::LoadFile(std::filesystem::path(KV_ASSET_DIR) /
                                                                 "settings.default.json"));
        world->LoadScene(0);
        // Up to the home screen as a player gets there: every start-up popup answered with its
        // confirming button, and a second more for the fades to finish.
        int settled = 0;
        for (int i = 0; i < 3000 && settled < 60; ++i) {
            world->Frame(kFrame);
            AnswerPopup();
            auto* screen = Tromlet::ScreenBase::GetInstance();
            bool quiet = Tromlet::PopupBase::PopupStack.empty() && !Tromlet::PopupBase::AlredyTriggerClose;
            settled = screen && screen->IsInitialize && quiet ? settled + 1 : 0;
        }
        auto* data = Tromlet::DataSelf::GetInstance();
        if (!data->User) data->CreateUser("bench");
        data->User->TutorialStatus = 1;
        _home = world->FindFirst<Tromlet::HomeUI>(true);
        _result = world->FindFirst<Tromlet::ExtraTimeandSalary>(true);
        _tap = world->FindFirst<Tromlet::TapArea>(true);
        if (_home) _home->PlayClicked();
    }
    ~RunningRound() {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        if (!_dir.empty()) std::filesystem::remove_all(_dir);
    }
    bool Ready() const { return _home && _result && _tap && _home->GameStart; }

    static void AnswerPopup() {
        if (Tromlet::PopupBase::PopupStack.empty() || Tromlet::PopupBase::AlredyTriggerClose) return;
        Tromlet::PopupBase* popup = Tromlet::PopupBase::PopupStack.back().Get();
        if (!popup) return;
        engine::Button* chosen = nullptr;
        for (engine::Button* button : popup->Owner().GetAllInChildren<engine::Button>()) {
            const std::string& name = button->Owner().Name();
            bool confirms = name.find("Yes") != std::string::npos || name.find("Ok") != std::string::npos ||
                            name.find("Accept") != std::string::npos || name.find("Agree") != std::string::npos;
            if (!chosen || confirms) chosen = button;
            if (confirms) break;
        }
        if (chosen) chosen->Press();
    }

    // Keeps the round going: a kick every half second, and a new round once one is over.
    void Tend() {
        if (_result->Settled()) _result->RetryClicked();
        if (++_frames % 30 != 0 || !_tap->Ball) return;
        if (auto* body = _tap->Ball->Get<engine::RigidBody>()) {
            float side = (_frames / 30) % 2 ? 1.0f : -1.0f;
            body->AddImpulse({side * 0.6f, 0, 1.2f});
        }
    }

    std::unique_ptr<engine::World> world;

private:
    std::filesystem::path _dir;
    Tromlet::HomeUI* _home = nullptr;
    Tromlet::ExtraTimeandSalary* _result = nullptr;
    Tromlet::TapArea* _tap = nullptr;
    long _frames = 0;
};

void FrameOf(benchmark::State& state, std::optional<engine::RenderBackend> backend) {
    RunningRound round(backend);
    if (!round.Ready()) {
        state.SkipWithError("the round did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        round.Tend();
        state.ResumeTiming();
        round.world->Frame(kFrame);
    }
}

// The headless twin as the game runs it: the drawing pass goes through a painter that keeps nothing.
void BM_RoundFrameHeadless(benchmark::State& state) { FrameOf(state, engine::RenderBackend::None); }
// Logic and physics alone: the same frame with no render system.
void BM_RoundFrameLogicOnly(benchmark::State& state) { FrameOf(state, std::nullopt); }
void BM_RoundFrameDrawnOffscreen(benchmark::State& state) { FrameOf(state, engine::RenderBackend::Offscreen); }
// A frame drawn and shown in a window with the renderer the window chooses (SDL_RENDER_DRIVER=opengl
// compares OpenGL on the same display); skipped without a display.
void BM_RoundFrameDrawnWindow(benchmark::State& state) {
    std::string why;
    if (!engine::RenderSystem::CanOpenWindow(&why)) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    FrameOf(state, engine::RenderBackend::Window);
}

// Sixty seconds of play at 60 frames a second, as fast as the machine runs them.
void BM_RoundMinuteHeadless(benchmark::State& state) {
    RunningRound round(engine::RenderBackend::None);
    if (!round.Ready()) {
        state.SkipWithError("the round did not start");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 3600; ++i) {
            round.Tend();
            round.world->Frame(kFrame);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["times_real_time"] = state.iterations() * 60.0 / seconds;
}

}  // namespace

BENCHMARK(BM_RoundFrameHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundFrameLogicOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundFrameDrawnOffscreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundFrameDrawnWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundMinuteHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
