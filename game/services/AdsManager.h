#pragma once
#include <functional>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/AdsService.h"

namespace Tromlet {

class WorkerManager;

// Shows video advertisements through the ads service: the skippable interstitial ("video") and the
// rewarded one ("rewardedVideo"), and passes the player's data consent on to the service.
//
// The service's notifications arrive on its own thread; they only log or hand jobs to the hub's
// main-thread queue, so sound, popups, the loading indicator and the callbacks are touched on the
// main thread alone.
class AdsManager : public engine::Component, public engine::AdsListener {
public:
    // Registers with the ads service and starts it with the game's ads id; nothing when the id is
    // empty or no service is available.
    void Initialize();
    // Sends the consent metadata ("gdpr" and "privacy"); nothing when the id is empty.
    void SetConsent(bool isConsent);
    // onClose runs after the advertisement has closed, or after the failure popup was shown.
    // onRefused, when given, runs instead of onClose for a request refused because another
    // advertisement is under way: that one was never shown.
    void ShowInterstitialAd(std::function<void()> onClose, std::function<void()> onRefused = nullptr);
    // onReward runs once when it was watched to the end; onClose after it has closed, and also
    // for a request refused because another advertisement is under way.
    void ShowRewardedVideoAd(std::function<void()> onReward, std::function<void()> onClose);
    // The "Ads/NoFill" popup, with onFailed on its close button; takes down the advertisement's hold
    // on the full-screen indicator. Without the popup the failure is logged and onFailed runs at once.
    void HandleError(std::function<void()> onFailed);

    // From a show request that went to the service until its close callback has run.
    bool IsShowing() const { return _showing; }

    // Notifications of the ads service, on its thread.
    void OnAdsReady(const std::string& placementId) override;
    void OnAdsError(const std::string& message) override;
    void OnAdsStart(const std::string& placementId) override;
    void OnAdsFinish(const std::string& placementId, engine::AdsShowResult result) override;

protected:
    void OnDestroyed() override;

private:
    void Show(const std::string& placementId, std::function<void()> onReward, std::function<void()> onClose,
              std::function<void()> onRefused);
    // Hands a job to the hub's queue; callable from any thread.
    void Queue(std::function<void(AdsManager&)> job);
    void SetFrontLoading(bool shown);

    std::function<void()> _onReward;
    std::function<void()> _onClose;
    bool _showing = false;

    engine::AdsService* _service = nullptr;
    // Set on the main thread before the first notification can come; the service's thread only
    // reads them, under the lock, until the listener is removed.
    std::mutex _queueLock;
    WorkerManager* _queue = nullptr;
    engine::Ref<AdsManager> _self;
};

}  // namespace Tromlet
