#include "game/gameplay/ExtraTimeandSalary.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/GamesService.h"
#include "engine/anim/SkeletalPlayer.h"
#include "game/data/DataStatic.h"
#include "game/data/UserData.h"
#include "game/popups/Translate.h"
#include "game/screens/ShopUI.h"
#include "game/framework/AppServices.h"
#include "game/framework/GPGSIds.h"
#include "game/framework/Manager.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/RoundCalls.h"
#include "game/gameplay/TapArea.h"
#include "game/gameplay/Timer.h"
#include "game/popups/PopupManager.h"
#include "game/screens/HomeUI.h"
#include "game/services/AdsManager.h"

namespace Tromlet {

namespace {
void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->Owner().SetActive(shown);
}
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class T>
void SetShownGraphic(const engine::Ref<T>& graphic, bool shown) {
    if (graphic) graphic->Owner().SetActive(shown);
}
}  // namespace

void ExtraTimeandSalary::OnFirstFrame() {
    // The listeners capture a Ref and look the screen up at each press, so an empty Ref makes the
    // press do nothing.
    engine::Ref<ExtraTimeandSalary> self(this);
    auto bind = [self](const engine::Ref<engine::Button>& button, void (ExtraTimeandSalary::*handler)()) {
        if (button) button->onClick.AddListener([self, handler] {
            if (ExtraTimeandSalary* s = self.Get()) (s->*handler)();
        });
    };
    bind(ExtraTime, &ExtraTimeandSalary::ExtraTimeClicked);
    bind(ExtraSalary, &ExtraTimeandSalary::ExtraSalaryClicked);
    bind(Retry, &ExtraTimeandSalary::RetryClicked);
    bind(Home, &ExtraTimeandSalary::HomeClicked);
    UseExtraTime = false;
    UseExtraSalary = false;
    if (rateUsPopup && rateUsPopup->RateUs) rateUsPopup->RateUs->SetInteger("Event", -1);
}

void ExtraTimeandSalary::SalaryScoreUIShow() {
    if (tapArea) tapArea->SetEnabled(false);
    if (ScoreText) ScoreText->SetText(std::to_string(GoalEf ? GoalEf->TotalGoal : 0));
    if (SalaryText) SalaryText->SetText(std::to_string(GoalEf ? GoalEf->Dollar : 0));
}

void ExtraTimeandSalary::ResetCounting() {
    StopCounting();
    _settled = false;
    int goals = GoalEf ? GoalEf->TotalGoal : 0;
    ShowTitle(false, goals);
    SetShown(NewBest, false);
    if (BestText) BestText->Owner().SetActive(false);
    if (NextItemText) NextItemText->Owner().SetActive(false);
    // Extra time is worth a video only to a round that scored: one without a goal settles at once.
    if (goals == 0) {
        Timesup();
        return;
    }
    _counting = StartRoutine(StartCount(), "StartCount");
}

// The offer says GOOD JOB and the final result WELL DONE; a round without a goal gets a cheer to
// try again instead, with or without the offer.
void ExtraTimeandSalary::ShowTitle(bool settled, int goals) {
    SetShownGraphic(GoodJob, goals > 0 && !settled);
    SetShownGraphic(WellDone, goals > 0 && settled);
    SetShown(NiceTry, goals == 0);
}

void ExtraTimeandSalary::ShowBest(int best, bool beaten) {
    _beatBest = beaten;
    if (BestText) {
        std::string line = Translate("Result/Best");
        if (line.empty()) line = "BEST {goals}";
        if (size_t at = line.find("{goals}"); at != std::string::npos) line.replace(at, 7, std::to_string(best));
        BestText->SetText(line);
        BestText->Owner().SetActive(!beaten);
    }
    SetShown(NewBest, beaten);
    if (beaten && NewBest)
        if (auto* pop = NewBest->Get<engine::SkeletalPlayer>()) pop->Play("animtion0", 1);
}

void ExtraTimeandSalary::ShowNextItem() {
    UserData* user = Round::Player();
    DataStatic* data = DataStatic::GetInstance();
    std::string line;
    if (user && data && data->itemShopData) line = ShopUI::NextToBuyLine(*user, data->itemShopData->dataArray);
    if (NextItemText) {
        NextItemText->SetText(line);
        NextItemText->Owner().SetActive(!line.empty());
    }
}

// The prompt comes at the tenth round; when that round scored nothing it waits for the next
// round that scores, so it never follows a disappointment.
void ExtraTimeandSalary::AskRateUs(int playTime, int goals) {
    bool due = playTime == 10 || (_rateUsWaiting && playTime > 10);
    if (!due) return;
    if (goals == 0) {
        _rateUsWaiting = true;
        return;
    }
    _rateUsWaiting = false;
    if (rateUsPopup && rateUsPopup->RateUs) rateUsPopup->RateUs->SetInteger("Event", 1);
}

void ExtraTimeandSalary::StopCounting() {
    if (_counting.IsRunning()) StopRoutine(_counting);
    // Clears the handle as well, since OfferOpen reads it to tell whether the offer stands.
    _counting.Reset();
}

engine::Routine ExtraTimeandSalary::StartCount() {
    int n = CountDown;
    while (n > 0) {
        SetShown(ExtraTime, true);
        SetShown(Home, false);
        SetShown(Retry, false);
        if (TimeText) TimeText->SetText(std::to_string(n));
        // A second of the offer; while a requested video comes up (or fails) the offer holds, so
        // a press in its last moment is still paid. The frame times add up a hair short of a
        // second (0.02 is not exact in float), so the second ends within the same slack as a
        // timed wait of the engine: without it each second took one frame more, and the offer
        // ran late against the round's own clock.
        constexpr double slack = 1e-6;
        for (double left = 1; left > slack;) {
            co_await engine::NextFrame();
            if (!_videoUnderWay) left -= GetWorld().GetTime().DeltaTime();
        }
        n -= 1;
    }
    // The routine is over: forget it first, so a reward arriving now finds the offer closed.
    _counting.Reset();
    Timesup();
}

void ExtraTimeandSalary::ExtraTimeClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    AdsManager* ads = Round::Ads();
    if (!ads) return;
    engine::Ref<ExtraTimeandSalary> self(this);
    _videoUnderWay = true;
    ads->ShowRewardedVideoAd(
        [self] {
            if (ExtraTimeandSalary* s = self.Get()) s->ExtraTimeReward();
        },
        [self] {
            if (ExtraTimeandSalary* s = self.Get()) {
                s->_videoUnderWay = false;
                s->AdsNotRunning();
            }
        });
}

void ExtraTimeandSalary::CloseTimerPanel() {
    if (!timer || !timer->Anim) return;
    timer->Anim->SetBool("Close", true);
    timer->Anim->SetInteger("Event", 0);
}

void ExtraTimeandSalary::ExtraTimeReward() {
    // A video that ends after the offer lapsed (the round is settled) gives nothing.
    if (!OfferOpen() || UseExtraTime) {
        engine::Log::Info("The extra time came after its offer had closed; nothing changes");
        return;
    }
    if (timer) timer->TimeUp = false;
    if (tapArea) tapArea->SetEnabled(true);
    CloseTimerPanel();
    if (timer) {
        if (timer->TimerObj) timer->TimerObj->SetActive(true);
        if (timer->TimeUpObj) timer->TimeUpObj->SetActive(false);
        timer->ResetCounting();
    }
    if (Ball && BallPos) {
        engine::Transform& mark = BallPos->GetTransform();
        if (auto* body = Ball->Get<engine::RigidBody>()) {
            // A body is teleported and stopped, so speed left from the last kick does not carry it
            // off the mark. Without a body the transform is set directly.
            body->Teleport(mark.Position(), mark.Rotation());
            body->Stop();
        } else {
            Ball->GetTransform().SetPosition(mark.Position());
            Ball->GetTransform().SetRotation(mark.Rotation());
        }
    }
    UseExtraTime = true;
    if (homeUI) homeUI->InterstitialAdsShowUp = 0;
    // Without this the countdown would run on into Timesup and settle a round that is being played
    // again.
    StopCounting();
}

void ExtraTimeandSalary::Timesup() {
    _settled = true;
    UserData* user = Round::Player();
    int totalGoal = GoalEf ? GoalEf->TotalGoal : 0;
    int dollar = GoalEf ? GoalEf->Dollar : 0;
    if (homeUI && homeUI->InterstitialAdsShowUp >= 2) {
        if (AdsManager* ads = Round::Ads()) {
            engine::Ref<HomeUI> home = homeUI;
            // Refused because another advertisement is under way, it was not shown: the count
            // stays, and the next round's end shows it.
            ads->ShowInterstitialAd(
                [home] {
                    if (HomeUI* h = home.Get()) h->InterstitialAdsShowUp = 0;
                },
                [] { engine::Log::Info("[ADS] The round's interstitial waits for the next round's end"); });
        }
    }
    if (user) AskRateUs(user->PlayTime, totalGoal);
    bool beaten = user && totalGoal > user->LeaderboardGoal;
    if (beaten) {
        if (engine::GamesService* games = Round::Games(GetWorld()))
            games->ReportScore(totalGoal, GPGSIds::leaderboard_high_score, nullptr);
        user->LeaderboardGoal = totalGoal;
        engine::Log::Info("LeaderboardGoal " + std::to_string(user->LeaderboardGoal));
    }
    ShowTitle(true, totalGoal);
    SetShown(ExtraTime, false);
    SetShown(ExtraSalary, dollar != 0 && !UseExtraSalary);
    SetShown(Home, true);
    SetShown(Retry, true);
    if (user) ShowBest(user->LeaderboardGoal, beaten);
    if (user && !UseExtraSalary) user->TotalDollar += dollar;
    Round::SavePlayer();
    ShowNextItem();
    if (!user) return;
    const std::string* achievement = nullptr;
    if (user->Dribble >= 650) {
        achievement = &GPGSIds::achievement_master_dribbler;
    } else if (user->HitGoalGate >= 200) {
        achievement = &GPGSIds::achievement_crossbar_challenge;
    } else if (user->TotalGoalScored >= 300) {
        achievement = &GPGSIds::achievement_top_scorer;
    }
    if (achievement)
        if (engine::GamesService* games = Round::Games(GetWorld())) games->ReportProgress(*achievement, 100, nullptr);
}

void ExtraTimeandSalary::ExtraSalaryClicked() {
    // One request per round: a second press while the first video runs, or after the
    // doubling, asks for nothing.
    if (_salaryRequested || UseExtraSalary) return;
    Round::PlaySound(Enum::Sound::ClickButton);
    AdsManager* ads = Round::Ads();
    if (!ads) return;
    // Set after the ads check, so a press made without an ads service does not block later
    // presses.
    _salaryRequested = true;
    engine::Ref<ExtraTimeandSalary> self(this);
    ads->ShowRewardedVideoAd(
        [self] {
            if (ExtraTimeandSalary* s = self.Get()) s->ExtraSalaryReward();
        },
        [self] {
            if (ExtraTimeandSalary* s = self.Get()) {
                // Closed without the reward: the button may be tried again.
                if (!s->UseExtraSalary) s->_salaryRequested = false;
                s->AdsNotRunning();
            }
        });
}

void ExtraTimeandSalary::ExtraSalaryReward() {
    if (UseExtraSalary || !_settled || !GoalEf) {
        engine::Log::Info("The extra salary was already paid for this round; nothing changes");
        return;
    }
    UserData* user = Round::Player();
    if (user) user->TotalDollar -= GoalEf->Dollar;
    engine::Log::Info("jalanextratsalary");
    GoalEf->Dollar = 2 * GoalEf->Dollar;
    if (user) user->TotalDollar += GoalEf->Dollar;
    engine::Log::Info(std::to_string(GoalEf->Dollar));
    if (user) engine::Log::Info(std::to_string(user->TotalDollar));
    Round::SavePlayer();
    UseExtraSalary = true;
    SetShown(ExtraSalary, false);
    SalaryScoreUIShow();
    ShowNextItem();
    if (homeUI) homeUI->InterstitialAdsShowUp = 0;
}

void ExtraTimeandSalary::ClearRoundFlags() {
    UseExtraTime = false;
    UseExtraSalary = false;
    _salaryRequested = false;
    _settled = false;
}

void ExtraTimeandSalary::HomeClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    CloseTimerPanel();
    _salaryRequested = false;
    // A salary video that ends after the player has gone home now finds the round unsettled and
    // pays nothing.
    _settled = false;
    if (homeUI) homeUI->HomeUIOn();
}

void ExtraTimeandSalary::RetryClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    CloseTimerPanel();
    // Lets the next round take extra time and the doubled salary again.
    ClearRoundFlags();
    if (homeUI) homeUI->HomeUIOff();
}

}  // namespace Tromlet

void RateUsPopup::OnFirstFrame() {
    engine::Ref<RateUsPopup> self(this);
    if (Yes) Yes->onClick.AddListener([self] {
        if (RateUsPopup* p = self.Get()) p->YesClicked();
    });
    if (No) No->onClick.AddListener([self] {
        if (RateUsPopup* p = self.Get()) p->NoClicked();
    });
    if (RateUs) RateUs->SetInteger("Event", 0);
}

std::string RateUsPopup::StoreLink(const std::string& packageIdentifier) {
    return "market://details?id=" + packageIdentifier;
}

void RateUsPopup::YesClicked() {
    if (RateUs) RateUs->SetInteger("Event", -1);
    if (auto* services = Tromlet::AppServices::Of(GetWorld())) {
        engine::Application& app = services->GetApplication();
        if (!app.OpenUrl(StoreLink(app.PackageIdentifier()))) TellNoBrowser();
    }
    Answered();
}

void RateUsPopup::TellNoBrowser() {
    Tromlet::Manager* hub = Tromlet::Manager::GetInstance();
    if (hub && hub->Popup && hub->Popup->HasInfo()) hub->Popup->Info().SetPhraseText("NoBrowser").Show();
}

void RateUsPopup::NoClicked() {
    if (RateUs) RateUs->SetInteger("Event", -1);
    Answered();
}

// The answer is stored at once, so the prompt's state survives a restart before the next save.
void RateUsPopup::Answered() {
    if (Tromlet::UserData* user = Tromlet::Round::Player()) {
        // The prompt is raised at 10, so the count returns to 0 and the prompt is due again once
        // it climbs back to 10.
        user->PlayTime -= 10;
        Tromlet::Round::SavePlayer();
    }
}
