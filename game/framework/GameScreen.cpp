#include "game/framework/GameScreen.h"

#include "game/framework/HelperDevice.h"
#include "game/framework/Manager.h"
#include "game/net/LoginManager.h"
#include "game/services/AudioManager.h"
#include "game/widgets/TweenScale.h"

namespace Tromlet {

void GameScreen::ShowFrontLoading() {
    engine::SceneObject* loading = Manager::GetInstance()->FrontLoading.Get();
    if (!loading) return;
    loading->SetActive(true);
    if (auto* tween = loading->GetInChildren<TweenScale>()) tween->Play();
}

engine::Task<void> GameScreen::StartAsync() {
    ShowFrontLoading();
    IsAndroidTv = Helper::IsAndroidTv();
    engine::Ref<GameScreen> self(this);
    Manager::GetInstance()->Login->DoLoginSequence([self] {
        if (GameScreen* screen = self.Get()) RunLogged(screen->OnLoginFinished(), "GameScreen.OnLoginFinished");
    });
    co_return;
}

engine::Task<void> GameScreen::OnLoginFinished() {
    engine::AudioPlayer* music = Manager::GetInstance()->Audio->GetAudioSource(Enum::Sound::MainBGM);
    music->SetLoop(true);
    music->Play();
    if (UnitTest) UnitTest->SetActive(false);
    if (engine::SceneObject* loading = Manager::GetInstance()->FrontLoading.Get()) loading->SetActive(false);
    engine::Task<void> start = ScreenBase::StartAsync();
    co_await start;
}

}  // namespace Tromlet
