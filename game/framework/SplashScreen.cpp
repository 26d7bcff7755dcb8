/*
 * Runs two things side by side from the first frame: a routine that fades the pictures, and a
 * coroutine that loads the assets and then the data tables. They meet only in _isDone: the routine
 * holds the logo until the loading sets it, then fades out and changes scene. A failed start-up
 * leaves _isDone false, so the routine goes on waiting behind the error screen and the game scene
 * is not loaded.
 */
#include "game/framework/SplashScreen.h"

#include <cctype>
#include <exception>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/GameInitData.h"
#include "game/data/ItemShopData.h"
#include "game/framework/AppServices.h"
#include "game/framework/Enum.h"
#include "game/framework/Extension.h"
#include "game/framework/Manager.h"
#include "game/framework/Reporter.h"
#include "game/framework/SceneManager.h"

namespace Tromlet {

void SplashScreen::OnCreate() {
    // Both pictures must start at 0: the fade-in loops run only while the alpha is below 1.
    if (Background) Extension::SetAlpha(*Background, 0);
    if (Logo) Extension::SetAlpha(*Logo, 0);
    if (ErrorScreen) ErrorScreen->SetActive(false);
}

void SplashScreen::OnFirstFrame() {
    // The viewer hides its lines and stays awake for its toggle key; a bare object is just hidden.
    if (Reporter) {
        if (auto* viewer = Reporter->Get<Tromlet::Reporter>())
            viewer->Hide();
        else
            Reporter->SetActive(false);
    }
    StartRoutine(SplashRoutine(), "SplashRoutine");
    StartUpAsync();
}

engine::Task<void> SplashScreen::StartUpAsync() {
    // The component may be gone by the time a wait ends, so members are reached through this
    // reference, and only after testing it.
    engine::Ref<SplashScreen> self(this);
    // Without its catalogue no asset can load: nothing after this could work.
    if (auto* loader = GetWorld().GetSystem<engine::AssetLoader>(); loader && !loader->CatalogueError().empty()) {
        FailStartUp(loader->CatalogueError());
        co_return;
    }
    try {
        // One load ends before the next begins. Their bool results are not read here: an exception
        // ends the chain, and anything else left out is found by MissingForTheGame.
        engine::Task<bool> hub = Manager::GetInstance()->LoadAssetsAsync();
        co_await hub;
        engine::Task<bool> dataSelf = DataSelf::GetInstance()->InitializeAsync();
        co_await dataSelf;
        engine::Task<bool> dataStatic = DataStatic::GetInstance()->InitializeAsync();
        co_await dataStatic;
    } catch (const std::exception& e) {
        // A failed start-up is not retried.
        if (self) self->FailStartUp(e.what());
        co_return;
    }
    if (!self) co_return;
    if (std::string missing = self->MissingForTheGame(); !missing.empty()) {
        self->FailStartUp(missing);
        co_return;
    }
    self->_isDone = true;
}

std::string SplashScreen::MissingForTheGame() const {
    // Each load logs why it failed; here only what the game cannot do without.
    Manager* hub = Manager::GetInstance();
    if (!hub || !hub->Scene || !hub->Scene->Table()) return "the scene table SceneData did not load";
    DataStatic* data = DataStatic::GetInstance();
    if (!data || !data->InitData) return "the game data table GameInitData did not load";
    // GetAudioType is called only to see whether it throws: a single sound that does makes the
    // whole table count as unusable.
    for (Enum::Sound sound : Enum::Values<Enum::Sound>()) {
        try {
            data->InitData->GetAudioType(sound);
        } catch (const std::exception& e) {
            return std::string("the game data table GameInitData is not usable: ") + e.what();
        }
    }
    if (!data->itemShopData) return "the shop catalogue ItemShopData did not load";
    return {};
}

// The label and the error screen are both optional; the reason is kept and logged without them.
void SplashScreen::FailStartUp(const std::string& reason) {
    _failure = reason;
    engine::Log::Error("The start-up failed: " + reason);
    if (ErrorText) {
        // Plain words, not phrase keys: the phrase table may be what failed to load.
        std::string sentence = reason;
        // The cast matters because toupper is undefined for negative char values.
        if (!sentence.empty()) sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
        ErrorText->SetText("The game could not start.\n\n" + sentence +
                           ".\n\nInstalling the game again should mend it. Close this window to leave.");
    }
    if (ErrorScreen) ErrorScreen->SetActive(true);
    if (auto* services = GetWorld().GetSystem<AppServices>()) services->GetApplication().Fail(reason);
}

// The caller picks absent so that a missing picture ends its loop at once: 1 when fading in, 0
// when fading out.
float SplashScreen::AlphaOf(const engine::Ref<engine::UiImage>& image, float absent) const {
    return image ? image->Alpha() : absent;
}

void SplashScreen::Raise(const engine::Ref<engine::UiImage>& image, float amount) {
    if (image) Extension::ModifyAlpha(*image, amount);
}

engine::Routine SplashScreen::SplashRoutine() {
    const engine::Time& time = GetWorld().GetTime();
    while (AlphaOf(Background, 1) < 1) {
        // With a duration of 1, a frame of 0.02 s adds 0.02, so the fade takes about 50 frames.
        Raise(Background, time.DeltaTime() / BackgroundFadeInDuration);
        co_await engine::NextFrame();
    }
    while (AlphaOf(Logo, 1) < 1) {
        Raise(Logo, time.DeltaTime() / LogoFadeInDuration);
        co_await engine::NextFrame();
    }
    // This is the shortest hold; slower loading extends it.
    co_await engine::Seconds(ShowDuration);
    while (!_isDone) co_await engine::NextFrame();
    // The loop ends as soon as either picture reaches 0, or at once when one is missing.
    while (AlphaOf(Background, 0) > 0 && AlphaOf(Logo, 0) > 0) {
        Raise(Background, -time.DeltaTime() / FadeOutDuration);
        Raise(Logo, -time.DeltaTime() / FadeOutDuration);
        co_await engine::NextFrame();
    }
    GetWorld().LoadScene(static_cast<int>(Enum::Scene::Game));
}

}  // namespace Tromlet
