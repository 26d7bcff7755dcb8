#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace Tromlet {

// Shows video advertisements through the ads service: the skippable interstitial ("video") and the
// rewarded one ("rewardedVideo"), and passes the player's data consent on to the service.
class AdsManager : public engine::Component {
public:
    // Registers with the ads service and starts it with the game's ads id; nothing when the id is
    // empty or no service is available.
    void Initialize();
    // Sends the consent metadata ("gdpr" and "privacy"); nothing when the id is empty.
    void SetConsent(bool isConsent);
    // onClose runs after the advertisement has closed, or after the failure popup was shown.
    void ShowInterstitialAd(std::function<void()> onClose);
    // onReward runs once when it was watched to the end; onClose after it has closed.
    void ShowRewardedVideoAd(std::function<void()> onReward, std::function<void()> onClose);
    // The "Ads/NoFill" popup, with onFailed on its close button; hides the full-screen indicator.
    void HandleError(std::function<void()> onFailed);
};

}  // namespace Tromlet
