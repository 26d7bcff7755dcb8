#include "game/data/PlayerPrefManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/Manager.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "game/popups/Translate.h"

namespace Tromlet {

void PlayerPrefManager::OnCreate() {
    // A write the browser's store refused later is told like one that failed at once.
    engine::Ref<PlayerPrefManager> self(this);
    Storage().OnLateFailure([self] {
        if (PlayerPrefManager* prefs = self.Get()) prefs->TellPlayerSaveFailed("Popup/SaveFailedInBrowser");
    });
}

LocalSave& PlayerPrefManager::Storage() {
    if (_localSave) return *_localSave;
    engine::World& world = GetWorld();
    _localSave = world.GetSystem<LocalSave>();
    if (!_localSave) {
        engine::Log::Info("No data directory was given; the records are kept in the per-user data directory");
        _localSave = &world.AddSystem<LocalSave>();
    }
    return *_localSave;
}

void PlayerPrefManager::OnQuit() {
    if (_localSave) _localSave->FlushPending();
}

void PlayerPrefManager::TellPlayerSaveFailed(const char* textKey) {
    if (_toldSaveFailed) return;
    const std::string reason = Storage().SaveFailure();
    Manager* hub = Manager::GetInstance();
    PopupManager* popups = hub ? hub->Popup.Get() : nullptr;
    if (!popups || !popups->HasInfo()) {
        // Told at the next failure, once there is a popup to tell it on.
        engine::Log::Warning("The progress could not be saved (" + reason + ") and there is no popup to say so yet");
        return;
    }
    _toldSaveFailed = true;
    engine::Log::Error("The progress could not be saved (" + reason +
                       "); the player was told, and each later save point tries again");
    // The player needs the cause ("No space left on device"), not the path in front of it.
    const size_t cut = reason.rfind(": ");
    const std::string cause = cut == std::string::npos ? reason : reason.substr(cut + 2);
    std::string text = Translate(textKey);
    const std::string marker = "{reason}";
    if (size_t at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), cause);
    popups->Info().SetPhraseText("SaveFailed").SetCustomInfoText(text).Show();
}

DeviceData PlayerPrefManager::CreateDefaultDevice() {
    DeviceData device;
    device.SetDefault();
    SaveTable(device, true);
    return device;
}

}  // namespace Tromlet
