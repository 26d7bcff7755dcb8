#include "game/services/AdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/framework/Const.h"
#include "game/framework/LoadingHold.h"
#include "game/framework/Manager.h"
#include "game/framework/Util.h"
#include "game/framework/WorkerManager.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "game/services/AudioManager.h"

namespace Tromlet {

void AdsManager::Initialize() {
    if (Const::ADS_GAME_ID.empty()) return;
    _service = GetWorld().GetSystem<engine::AdsService>();
    if (!_service) {
        engine::Log::Warning("[ADS] There is no ads service; advertisements are off.");
        return;
    }
    Manager* hub = Manager::GetInstance();
    {
        // The queue and the self reference are set before AddListener, because a notification may
        // come on the service's thread from then on.
        std::lock_guard<std::mutex> guard(_queueLock);
        _queue = hub ? hub->Worker.Get() : WorkerManager::Worker.Get();
        _self = this;
    }
    _service->AddListener(*this);
    _service->Initialize(Const::ADS_GAME_ID);
}

void AdsManager::OnDestroyed() {
    // Removing the listener waits for a notification being delivered, so none is half-way through
    // when the queue pointer goes.
    if (_service) _service->RemoveListener(*this);
    // From here on Queue finds no queue and drops its jobs.
    std::lock_guard<std::mutex> guard(_queueLock);
    _queue = nullptr;
}

void AdsManager::SetConsent(bool isConsent) {
    if (Const::ADS_GAME_ID.empty() || !_service) return;
    const std::string value = isConsent ? "True" : "False";
    _service->SetMetaData("gdpr", "consent", value);
    _service->SetMetaData("privacy", "consent", value);
}

void AdsManager::ShowInterstitialAd(std::function<void()> onClose, std::function<void()> onRefused) {
    Show(Const::ADS_INTERSTITIAL, nullptr, std::move(onClose), std::move(onRefused));
}

void AdsManager::ShowRewardedVideoAd(std::function<void()> onReward, std::function<void()> onClose) {
    Show(Const::ADS_REWARDED_VIDEO, std::move(onReward), std::move(onClose), nullptr);
}

void AdsManager::Show(const std::string& placementId, std::function<void()> onReward, std::function<void()> onClose,
                      std::function<void()> onRefused) {
    // A second request would overwrite the callbacks of the advertisement under way: the first
    // caller would lose its close, or be paid the second caller's reward.
    if (_showing || (_service && _service->IsShowing())) {
        engine::Log::Warning("[ADS] " + placementId + " was asked for while an advertisement is showing; it is refused.");
        if (onRefused) {
            onRefused();
        } else if (onClose) {
            onClose();
        }
        return;
    }
    if (Const::ADS_GAME_ID.empty() || !_service || !_service->IsReady(placementId)) {
        HandleError(std::move(onClose));
        return;
    }
    _onClose = std::move(onClose);
    _onReward = std::move(onReward);
    _showing = true;
    SetFrontLoading(true);
    _service->Show(placementId);
}

void AdsManager::HandleError(std::function<void()> onFailed) {
    Manager* hub = Manager::GetInstance();
    SetFrontLoading(false);
    if (hub && hub->Popup && hub->Popup->HasInfo()) {
        hub->Popup->Info().SetPhraseText("Ads/NoFill").SetButtonListener(std::move(onFailed)).Show();
        return;
    }
    // No popup to wait on: the caller still hears that it is over.
    engine::Log::Error("[ADS] The no-fill popup cannot be shown: the information popup is not there.");
    Util::ExecuteCallback(onFailed);
}

void AdsManager::SetFrontLoading(bool shown) {
    Manager* hub = Manager::GetInstance();
    // The indicator is shared with the request client and the login: only our own hold moves.
    LoadingHold::Set(hub ? hub->FrontLoading.Get() : nullptr, LoadingHold::Owner::Ads, shown);
}

// --- notifications, on the service's thread ----------------------------------------------------

void AdsManager::OnAdsReady(const std::string& placementId) { engine::Log::Info(placementId + " ADS READY."); }

void AdsManager::OnAdsError(const std::string& message) {
    engine::Log::Warning("[ADS] There is Error. Message : " + message);
}

void AdsManager::OnAdsStart(const std::string&) {
    Queue([](AdsManager& self) {
        Manager* hub = Manager::GetInstance();
        if (hub && hub->Audio) hub->Audio->Mute();
        self.SetFrontLoading(false);
    });
}

void AdsManager::OnAdsFinish(const std::string&, engine::AdsShowResult result) {
    // Passes no callback to the popup, because the last job below runs _onClose for every result.
    if (result == engine::AdsShowResult::Failed) Queue([](AdsManager& self) { self.HandleError(nullptr); });
    // Must be queued ahead of the job below, which clears _onReward. This relies on the queue
    // running jobs in the order they were added.
    if (result == engine::AdsShowResult::Finished) Queue([](AdsManager& self) { Util::ExecuteCallback(self._onReward); });
    Queue([](AdsManager& self) {
        Manager* hub = Manager::GetInstance();
        if (hub && hub->Audio) hub->Audio->SyncVolume();
        // A skipped or failed advertisement pays nothing, and the reward must not wait for the next.
        self._onReward = nullptr;
        self._showing = false;
        Util::ExecuteCallback(self._onClose);
        self.SetFrontLoading(false);
    });
}

void AdsManager::Queue(std::function<void(AdsManager&)> job) {
    // The lock is held through AddJob, so OnDestroyed cannot clear the pointer between the test
    // and its use.
    std::lock_guard<std::mutex> guard(_queueLock);
    if (!_queue) return;
    engine::Ref<AdsManager> self = _self;
    _queue->AddJob([self, job = std::move(job)] {
        // The manager is looked up only when the job runs, so a job that outlives it does nothing.
        if (AdsManager* manager = self.Get()) job(*manager);
    });
}

}  // namespace Tromlet
