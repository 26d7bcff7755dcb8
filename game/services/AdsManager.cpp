#include "game/services/AdsManager.h"

#include <utility>

namespace Tromlet {

// Interim: there is no ads service yet, so every show request ends as an unfilled one.
void AdsManager::Initialize() {}
void AdsManager::SetConsent(bool) {}
void AdsManager::ShowInterstitialAd(std::function<void()> onClose) { HandleError(std::move(onClose)); }
void AdsManager::ShowRewardedVideoAd(std::function<void()>, std::function<void()> onClose) {
    HandleError(std::move(onClose));
}
void AdsManager::HandleError(std::function<void()> onFailed) {
    if (onFailed) onFailed();
}

}  // namespace Tromlet
