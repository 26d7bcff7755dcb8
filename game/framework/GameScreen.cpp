/*
 * Carries the game scene from start-up to play and then handles the back key. StartAsync puts up
 * the loading indicator and starts the login sequence, whose callback runs OnLoginFinished to
 * start the music, set up the home, shop and camera parts and lift the indicator. After that, or
 * even before it, OnFrame gives each Escape press to one taker, tried in a fixed order.
 */
#include "game/framework/GameScreen.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/framework/AppServices.h"

#include "game/framework/HelperDevice.h"
#include "game/framework/LoadingHold.h"
#include "game/gameplay/CameraFitting.h"
#include "game/gameplay/Timer.h"
#include "game/screens/HomeUI.h"
#include "game/screens/OptionUI.h"
#include "game/screens/ShopUI.h"
#include "game/screens/TutorialUI.h"
#include "game/framework/Manager.h"
#include "game/net/LoginManager.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupSelection.h"
#include "game/services/AudioManager.h"
#include "game/widgets/TweenScale.h"

namespace Tromlet {

void GameScreen::ShowFrontLoading() {
    engine::SceneObject* loading = Manager::GetInstance()->FrontLoading.Get();
    if (!loading) return;
    // The hold is taken in the name of Login, and OnLoginFinished gives it back under the same
    // name.
    LoadingHold::Set(loading, LoadingHold::Owner::Login, true);
    if (auto* tween = loading->GetInChildren<TweenScale>()) tween->Play();
}

void GameScreen::OnCreate() {
    ScreenBase::OnCreate();
    // Hidden before the first frame is drawn, so it never shows behind the consent question.
    if (UnitTest) UnitTest->SetActive(KeepsTestPanel());
}

engine::Task<void> GameScreen::StartAsync() {
    ShowFrontLoading();
    IsAndroidTv = Helper::IsAndroidTv();
    // The login may finish after this screen is gone, so the callback keeps a Ref and does nothing
    // when it yields null.
    engine::Ref<GameScreen> self(this);
    Manager::GetInstance()->Login->DoLoginSequence([self] {
        if (GameScreen* screen = self.Get()) RunLogged(screen->OnLoginFinished(), "GameScreen.OnLoginFinished");
    });
    // Ends without waiting for the login. The base class's StartAsync is not run here but as the
    // last step of OnLoginFinished.
    co_return;
}

engine::Task<void> GameScreen::OnLoginFinished() {
    engine::AudioPlayer* music = Manager::GetInstance()->Audio->GetAudioSource(Enum::Sound::MainBGM);
    music->SetLoop(true);
    music->Play();
    if (homeUI) homeUI->HomeUIOn();
    if (shopUI) shopUI->init();
    if (cameraUI) cameraUI->ChangeCameraUISize();
    if (UnitTest && !KeepsTestPanel()) UnitTest->SetActive(false);
    LoadingHold::Set(Manager::GetInstance()->FrontLoading.Get(), LoadingHold::Owner::Login, false);
    engine::Task<void> start = ScreenBase::StartAsync();
    co_await start;
}

// A developer run has the test panel (--dev-panel, or the setting); players never see it.
bool GameScreen::KeepsTestPanel() const {
    // With no services in the world the answer is false, so the panel is hidden.
    AppServices* services = AppServices::Of(GetWorld());
    return services && services->GetSettings().GetBool(TEST_PANEL_SETTING, false);
}

void GameScreen::OnFrame() {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input || !input->KeyDown(engine::Key::Escape)) return;
    // An open popup, or one on its way in or out, takes the back key itself.
    if (!PopupBase::PopupStack.empty() || PopupBase::AlredyTriggerClose) return;
    // Tested before the menu flags, so during a round the key does not reach the shop, options or
    // tutorial pages.
    if (homeUI && homeUI->GameStart) {
        BackInRound();
        return;
    }
    // Both the flag and the page are needed; if the page is missing, the press falls through to
    // the later checks.
    if (homeUI && homeUI->InShopUI && shopUI) {
        shopUI->HomeButtonClicked();
        return;
    }
    if (homeUI && homeUI->InOptionUI && optionUI) {
        optionUI->BackClicked();
        return;
    }
    if (homeUI && homeUI->InTutorialUI && tutorialUI) {
        tutorialUI->CloseButtonClicked();
        return;
    }
    BackOnHomeScreen();
}

// Pause and resume; nothing once time is up or while the first-round pages hold the round.
void GameScreen::BackInRound() {
    if (!timer) return;
    // Tested first, so a paused round can be resumed whatever TimeUp and InTutorialCheck say;
    // those two only block pausing.
    if (timer->isPaused) {
        timer->ResumeClicked();
    } else if (!timer->TimeUp && !(tutorialUI && tutorialUI->InTutorialCheck)) {
        timer->PauseClicked();
    }
}

void GameScreen::BackOnHomeScreen() {
    Manager* hub = Manager::GetInstance();
    hub->Audio->PlayOneShot(Enum::Sound::CloseButton);
    // The confirm callback captures the world and not this screen, so the answer does not depend
    // on the screen still existing.
    engine::World* world = &GetWorld();
    hub->Popup->Selection()
        .SetPhraseText("ExitGame")
        .SetConfirmListener([world] {
            // Looked up when the player confirms; without services the world itself is told to
            // quit.
            if (AppServices* services = AppServices::Of(*world)) {
                services->GetApplication().Quit();
            } else {
                world->Quit();
            }
        })
        .SetQuestionSize(30)
        .Show();
}

}  // namespace Tromlet
