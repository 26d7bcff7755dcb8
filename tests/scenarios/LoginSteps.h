#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/EngineSystems.h"
#include "engine/core/World.h"
#include "engine/platform/GamesService.h"
#include "engine/platform/Settings.h"
#include "game/framework/GameScreen.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupConsent.h"
#include "game/popups/PopupInfo.h"

// What the scenarios need to get past the login as a player would.
namespace scenario {

inline engine::Settings DefaultSettings() {
    return engine::Settings::LoadFile(std::filesystem::path(KV_ASSET_DIR) / "settings.default.json");
}

// The headless games service as the app adds it; with the committed defaults the player signs in.
inline engine::GamesService& AddHeadlessGamesService(engine::World& world, const std::filesystem::path& dataDir,
                                                     const engine::Settings& settings = DefaultSettings()) {
    return kickvane::AddGamesService(world, settings, true, dataDir, KV_ASSET_DIR);
}

inline Tromlet::GameScreen* CurrentGameScreen() {
    return dynamic_cast<Tromlet::GameScreen*>(Tromlet::ScreenBase::GetInstance());
}

// Loads the splash and runs frames (each by frame()) until the game scene is the active one, for
// at most 1200 frames (20 s of a headless game).
inline void RunToGameScene(engine::World& world, const std::function<void()>& frame) {
    world.LoadScene(0);
    for (int i = 0; i < 1200 && world.ActiveScene().BuildIndex() != 1; ++i) frame();
}

// Frames (each by frame()) until the game screen has finished starting: the consent question is
// agreed to and any information popup closed with their buttons (their titles, and "Consent",
// go to seen). False when the limit of frames passes first.
inline bool FinishLogin(engine::World& world, const std::function<void()>& frame, int maxFrames = 1200,
                        std::vector<std::string>* seen = nullptr) {
    for (int i = 0; i < maxFrames; ++i) {
        Tromlet::GameScreen* screen = world.ActiveScene().BuildIndex() == 1 ? CurrentGameScreen() : nullptr;
        // Done once the game screen has started and the last popup has finished closing.
        if (screen && screen->IsInitialize && Tromlet::PopupBase::PopupStack.empty() &&
            !Tromlet::PopupBase::AlredyTriggerClose)
            return true;
        auto* consent = world.FindFirst<Tromlet::PopupConsent>();
        auto* info = world.FindFirst<Tromlet::PopupInfo>();
        if (consent && consent->IsPopupActive() && !consent->ButtonList.empty()) {
            if (seen) seen->push_back("Consent");
            consent->ButtonList[0]->Press();
        } else if (info && info->IsPopupActive() && info->CloseButton) {
            if (seen) seen->push_back(info->TitleText ? info->TitleText->Text() : std::string());
            info->CloseButton->Press();
        }
        frame();
    }
    return false;
}

}  // namespace scenario
