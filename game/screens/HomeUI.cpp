/*
 * Moves the game between the home panels and a running round, and opens the options, tutorial,
 * shop and games-service pages from the home buttons. PlayClicked runs HomeUIOff, which resets the
 * scores, ball, goal and clock and sets GameStart; HomeUIOn stops the clock, clears GameStart and
 * fills the statistics labels from the player's record. Both pass through ShowLines and
 * ApplyEquipped, so the pitch lines and the equipped looks are renewed on each change. Scene
 * references are tested before use, and a part that is not set is skipped.
 */
#include "game/screens/HomeUI.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/GamesService.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/DeviceData.h"
#include "game/data/UserData.h"
#include "game/framework/GPGSIds.h"
#include "game/framework/Manager.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/CameraMotor.h"
#include "game/gameplay/ExtraTimeandSalary.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/RoundCalls.h"
#include "game/gameplay/TapArea.h"
#include "game/gameplay/Timer.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "game/screens/OptionUI.h"
#include "game/screens/ShopUI.h"
#include "game/screens/TutorialUI.h"

namespace Tromlet {

namespace {
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
void Write(const engine::Ref<engine::Label>& label, int value) {
    if (label) label->SetText(std::to_string(value));
}
}  // namespace

// One generic binder attaches a member function to each button. The listener keeps a Ref and not a
// bare this, so a click after the screen is gone calls nothing.
void HomeUI::OnFirstFrame() {
    engine::Ref<HomeUI> self(this);
    auto bind = [self](const engine::Ref<engine::Button>& button, void (HomeUI::*handler)()) {
        if (button) button->onClick.AddListener([self, handler] {
            if (HomeUI* h = self.Get()) (h->*handler)();
        });
    };
    bind(Setting, &HomeUI::SettingClicked);
    bind(Play, &HomeUI::PlayClicked);
    bind(Tutorial, &HomeUI::TutorialClicked);
    bind(Shop, &HomeUI::ShopClicked);
    bind(Leaderboard, &HomeUI::LeaderboardClicked);
    bind(Achievements, &HomeUI::AchievementsClicked);
    // Taps stay off until HomeUIOff starts a round.
    if (tapArea) tapArea->SetEnabled(false);
}

// The two sets of lines exclude each other: showing the second line hides each of the first ones,
// and the reverse.
void HomeUI::ShowLines(bool secondLine) {
    if (!cameraMotor) return;
    SetShown(cameraMotor->SecondLine, secondLine);
    for (auto& line : cameraMotor->FirstLine) SetShown(line, !secondLine);
}

void HomeUI::ApplyEquipped() {
    if (shopUI) shopUI->ApplyEquipped();
}

void HomeUI::HomeUIOn() {
    ShowLines(true);
    // The result panel is reached only through the timer, so without a timer its reset below is
    // skipped as well.
    ExtraTimeandSalary* result = timer ? timer->ExtraTAS.Get() : nullptr;
    // Both counts stop before their panels are hidden and their flags cleared.
    if (timer) timer->StopCounting();
    if (result) result->StopCounting();
    GameStart = false;
    SetShown(homeUI, true);
    SetShown(ball, false);
    SetShown(trail, false);
    SetShown(GoalGate, false);
    SetShown(GameUI, false);
    if (tapArea) {
        tapArea->SetEnabled(false);
        tapArea->Owner().SetActive(false);
    }
    if (timer) timer->TimeUp = false;
    if (result) {
        result->UseExtraTime = false;
        result->UseExtraSalary = false;
        result->Owner().SetActive(false);
    }
    // Without a player record the labels keep the text they had.
    if (UserData* user = Round::Player()) {
        Write(Salary, user->TotalDollar);
        Write(TotalGoals, user->TotalGoalScored);
        Write(Goal, user->goal);
        Write(LongShootGoal, user->longGoal);
        Write(CrossbarGoal, user->crossbarGoal);
        Write(LongCrossbarGoal, user->longCrossbarGoal);
        Write(DribbleGoal, user->dribbleGoal);
        Write(BestRound, user->LeaderboardGoal);
    }
    SetShown(GoalType, false);
    ApplyEquipped();
}

void HomeUI::HomeUIOff() {
    ShowLines(true);
    if (goalEffect) {
        // The round's own totals start from zero here; the player's lifetime totals are not
        // touched.
        goalEffect->Dollar = 0;
        goalEffect->TotalGoal = 0;
    }
    ExtraTimeandSalary* result = timer ? timer->ExtraTAS.Get() : nullptr;
    if (result) result->Owner().SetActive(true);
    if (timer) {
        if (timer->Salary) timer->Salary->SetText("0");
        if (timer->GoalScored) timer->GoalScored->SetText("GOALS 0");
    }
    SetShown(GoalType, true);
    SetShown(homeUI, false);
    SetShown(ball, true);
    SetShown(trail, true);
    SetShown(GoalGate, true);
    SetShown(GameUI, true);
    GameStart = true;
    if (ball && BallDefaultPos) {
        engine::Transform& mark = BallDefaultPos->GetTransform();
        // A ball with a physics body is moved through the body and then stopped, so that speed
        // left from the last round does not carry it off the mark. Only a ball without a body is
        // placed by its transform.
        if (auto* body = ball->Get<engine::RigidBody>()) {
            body->Teleport(mark.Position(), mark.Rotation());
            body->Stop();
        } else {
            ball->GetTransform().SetPosition(mark.Position());
            ball->GetTransform().SetRotation(mark.Rotation());
        }
    }
    // Comes after the trail object was shown above, so the ball's own trail reference ends up
    // inactive at the start of a round.
    if (Ball && Ball->trail) Ball->trail->SetActive(false);
    if (GoalGate && GoalGateDefaultPos) GoalGate->GetTransform().SetPosition(GoalGateDefaultPos->GetTransform().Position());
    if (goalEffect) {
        // Effects still running from the last goal are stopped, or they would play on into the new
        // round.
        if (goalEffect->Focus) goalEffect->Focus->Stop("Spinning");
        if (goalEffect->GoalStar) goalEffect->GoalStar->Stop();
        for (auto& banner : goalEffect->GoalType)
            if (banner) banner->Stop("animtion0");
    }
    if (timer) {
        SetShown(timer->TimerObj, true);
        SetShown(timer->TimeUpObj, false);
    }
    if (tapArea) {
        tapArea->SetEnabled(true);
        tapArea->Owner().SetActive(true);
    }
    if (timer) {
        timer->TimeUp = false;
        // The clock restarts after the ball, goal and panels are back in place, and with TimeUp
        // already cleared.
        timer->ResetCounting();
    }
    // PlayTime counts rounds started, not seconds; it changes in memory here and is not saved by
    // this method.
    if (UserData* user = Round::Player()) user->PlayTime += 1;
    InterstitialAdsShowUp += 1;
    ApplyEquipped();
}

void HomeUI::PlayClicked() {
    HomeUIOff();
    if (tutorialUI) tutorialUI->TutorialCheck();
    // HomeUIOff has just enabled taps, so this has to come after it and after TutorialCheck, whose
    // InTutorialCheck flag decides. During the check taps are off; with no tutorial screen they
    // are on.
    if (tapArea) tapArea->SetEnabled(!(tutorialUI && tutorialUI->InTutorialCheck));
}

void HomeUI::SettingClicked() {
    SetShown(OptionUI, true);
    SetShown(homeUI, false);
    SetShown(LineUI, false);
    if (optionUI) {
        // The flags are put on the main list before the screen is used, whatever section was open
        // last.
        optionUI->AtOption = true;
        optionUI->AtCredits = false;
        optionUI->AtPrivacyPolicy = false;
        SetShown(optionUI->OptionObj, true);
        optionUI->SetButtonGooglePlay();
        DataSelf* data = DataSelf::GetInstance();
        if (optionUI->SoundBar && data && data->Device) {
            // The slider's binding runs SetVolume only on a change; the icons follow either way.
            optionUI->SoundBar->SetValue(data->Device->BGM);
            optionUI->SetVolume();
        }
    }
    InOptionUI = true;
    Round::PlaySound(Enum::Sound::ClickButton);
}

// Unlike the options and the shop, this handler does not hide the home panels itself.
void HomeUI::TutorialClicked() {
    if (tutorialUI) {
        if (tutorialUI->TutorialObj) tutorialUI->TutorialObj->SetActive(true);
        tutorialUI->Tutorial();
        if (tutorialUI->PopupTutorial) tutorialUI->PopupTutorial->SetInteger("Event", 1);
        tutorialUI->TutorialScene = 0;
        InTutorialUI = true;
    }
    Round::PlaySound(Enum::Sound::ClickButton);
}

void HomeUI::ShopClicked() {
    SetShown(homeUI, false);
    SetShown(LineUI, false);
    SetShown(ShopUI, true);
    SetShown(ShopCanvas, true);
    if (shopUI) {
        if (UserData* user = Round::Player()) Write(shopUI->Salary, user->TotalDollar);
        // The selections must point at the equipped items before anything is drawn.
        // BallButtonClicked then makes the ball tab active and draws it, so the shop opens on the
        // equipped ball whichever tab was open before.
        shopUI->SelectEquipped();
        shopUI->BallButtonIsTrue();
        shopUI->FieldButtonIsTrue();
        shopUI->TrailButtonIsTrue();
        shopUI->BallButtonClicked();
        shopUI->RenderItem();
    }
    InShopUI = true;
    Round::PlaySound(Enum::Sound::ClickButton);
}

void HomeUI::LeaderboardClicked() { OpenServicePage(false); }

void HomeUI::AchievementsClicked() { OpenServicePage(true); }

// There are three outcomes: a device without Play services gets one popup, a signed-in player gets
// the page, and anyone else gets the not-signed-in popup. If the static data is missing, the
// device test is passed over and the sign-in test decides.
void HomeUI::OpenServicePage(bool achievements) {
    Round::PlaySound(Enum::Sound::ClickButton);
    Manager* hub = Manager::GetInstance();
    DataStatic* data = DataStatic::GetInstance();
    if (data && !data->IsDeviceHasPlayServices) {
        if (hub && hub->Popup) hub->Popup->Info().SetPhraseText("NoPlayServices").Show();
        return;
    }
    engine::GamesService* games = Round::Games(GetWorld());
    if (games && games->IsSignedIn()) {
        if (achievements)
            games->ShowAchievements();
        else
            games->ShowLeaderboard(GPGSIds::leaderboard_high_score);
        return;
    }
    if (hub && hub->Popup)
        hub->Popup->Info().SetTitleText("PopupTitle/NotLoginPlayServices").SetInfoText("Popup/SomeFeatureDisable").Show();
}

}  // namespace Tromlet
