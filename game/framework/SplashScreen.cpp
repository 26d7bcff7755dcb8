/*
 * Fades two images in while the start-up chain loads data, then fades them out and loads the game
 * scene. OnFirstFrame starts both sides: SplashRoutine drives the images frame by frame, and
 * StartUpAsync awaits the hub, DataSelf and DataStatic in that order. They meet in _isDone, which
 * the chain sets at its end and the routine polls.
 */
#include "game/framework/SplashScreen.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/framework/Extension.h"
#include "game/framework/Manager.h"
#include "game/framework/Reporter.h"

namespace Tromlet {

void SplashScreen::OnCreate() {
    // The fade-in loops run while alpha is below 1, so both images have to start transparent.
    if (Background) Extension::SetAlpha(*Background, 0);
    if (Logo) Extension::SetAlpha(*Logo, 0);
}

void SplashScreen::OnFirstFrame() {
    // The viewer hides its lines and stays awake for its toggle key; a bare object is just hidden.
    if (Reporter) {
        // Inside this class the plain name Reporter means the member, so the component type needs
        // its namespace.
        if (auto* viewer = Reporter->Get<Tromlet::Reporter>())
            viewer->Hide();
        else
            Reporter->SetActive(false);
    }
    StartRoutine(SplashRoutine(), "SplashRoutine");
    StartUpAsync();
}

engine::Task<void> SplashScreen::StartUpAsync() {
    // The chain may outlast this component; the reference is tested after the last wait before the
    // flag is written.
    engine::Ref<SplashScreen> self(this);
    try {
        engine::Task<bool> hub = Manager::GetInstance()->LoadAssetsAsync();
        co_await hub;
        engine::Task<bool> dataSelf = DataSelf::GetInstance()->InitializeAsync();
        co_await dataSelf;
        engine::Task<bool> dataStatic = DataStatic::GetInstance()->InitializeAsync();
        co_await dataStatic;
    } catch (const std::exception& e) {
        // The splash then stays up: a failed start-up is not retried.
        engine::Log::Error(std::string("The start-up failed: ") + e.what());
        co_return;
    }
    if (self) self->_isDone = true;
}

// A missing image reads as `absent`: 1 while fading in and 0 while fading out, so a loop waiting
// on it ends at once.
float SplashScreen::AlphaOf(const engine::Ref<engine::UiImage>& image, float absent) const {
    return image ? image->Alpha() : absent;
}

void SplashScreen::Raise(const engine::Ref<engine::UiImage>& image, float amount) {
    if (image) Extension::ModifyAlpha(*image, amount);
}

engine::Routine SplashScreen::SplashRoutine() {
    const engine::Time& time = GetWorld().GetTime();
    while (AlphaOf(Background, 1) < 1) {
        Raise(Background, time.DeltaTime() / BackgroundFadeInDuration);
        co_await engine::NextFrame();
    }
    while (AlphaOf(Logo, 1) < 1) {
        // At 60 frames a second and a duration of 1.5, each frame adds about 0.011, which takes
        // some 90 frames.
        Raise(Logo, time.DeltaTime() / LogoFadeInDuration);
        co_await engine::NextFrame();
    }
    // This is a minimum: a start-up that takes longer keeps the splash up until _isDone is set.
    co_await engine::Seconds(ShowDuration);
    while (!_isDone) co_await engine::NextFrame();
    // Both images fall at the same rate. The loop ends when either reaches 0, so with one of them
    // missing the fade-out is skipped.
    while (AlphaOf(Background, 0) > 0 && AlphaOf(Logo, 0) > 0) {
        Raise(Background, -time.DeltaTime() / FadeOutDuration);
        Raise(Logo, -time.DeltaTime() / FadeOutDuration);
        co_await engine::NextFrame();
    }
    GetWorld().LoadScene(static_cast<int>(Enum::Scene::Game));
}

}  // namespace Tromlet
