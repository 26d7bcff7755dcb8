#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

class RateUsPopup;

namespace Tromlet {

class GoalEffect;
class HomeUI;
class TapArea;
class Timer;

// The result screen of a round: a three-second offer of one extra countdown for a rewarded
// video, then the settlement (interstitial when due, the rate-us prompt, a new best on the
// leaderboard, the salary paid and saved, one achievement at most) and the offer to double the
// salary for another video. Home and Retry leave it.
class ExtraTimeandSalary : public engine::Component {
public:
    engine::Ref<Timer> timer;
    engine::Ref<TapArea> tapArea;
    engine::Ref<::RateUsPopup> rateUsPopup;
    engine::Ref<GoalEffect> GoalEf;
    engine::Ref<engine::SceneObject> Ball;
    // The ball's mark for extra time (position and rotation) and for time-up (rotation).
    engine::Ref<engine::SceneObject> BallPos;
    engine::Ref<HomeUI> homeUI;
    int CountDown = 3;  // seconds of the extra-time offer
    engine::Ref<engine::UiImage> WellDone;
    engine::Ref<engine::UiImage> GoodJob;
    // The title of a round without a goal: a cheer to try again instead of praise.
    engine::Ref<engine::SceneObject> NiceTry;
    // The best round so far ("BEST 12"), and the moment shown when this round beat it.
    engine::Ref<engine::Label> BestText;
    engine::Ref<engine::SceneObject> NewBest;
    // The cheapest shop item still locked, and how many dollars it lacks.
    engine::Ref<engine::Label> NextItemText;
    engine::Ref<engine::Label> TimeText;
    engine::Ref<engine::Label> ScoreText;
    engine::Ref<engine::Label> SalaryText;
    engine::Ref<engine::Button> Home;
    engine::Ref<engine::Button> Retry;
    engine::Ref<engine::Button> ExtraTime;
    engine::Ref<engine::Button> ExtraSalary;

    bool UseExtraTime = false;
    bool UseExtraSalary = false;

    void SalaryScoreUIShow();
    void ResetCounting();
    void StopCounting();
    engine::Routine StartCount();
    void Timesup();
    void ExtraTimeClicked();
    void ExtraSalaryClicked();
    void HomeClicked();
    void RetryClicked();
    void AdsNotRunning() {}

    // What the rewarded videos pay once watched to the end; the ads service calls them through
    // the actions handed to it. Extra time acts only while its offer is open; the salary is
    // doubled once per round.
    void ExtraTimeReward();
    void ExtraSalaryReward();

    // The offer is counting down.
    bool OfferOpen() const { return _counting.IsRunning(); }
    // The round was settled and its result shows.
    bool Settled() const { return _settled; }
    // This round's goals beat the best round before it.
    bool BeatBest() const { return _beatBest; }
    // The tenth round scored nothing, so the rate-us prompt waits for a round that scores.
    bool RateUsWaiting() const { return _rateUsWaiting; }

protected:
    void OnFirstFrame() override;

private:
    void CloseTimerPanel();
    // A new round's flags: nothing taken, nothing asked for.
    void ClearRoundFlags();
    void ShowTitle(bool settled, int goals);
    void ShowBest(int best, bool beaten);
    void ShowNextItem();
    void AskRateUs(int playTime, int goals);
    engine::RoutineHandle _counting;
    bool _beatBest = false;
    bool _rateUsWaiting = false;
    bool _settled = false;
    bool _salaryRequested = false;
    // From the extra-time press until its video has closed or failed: the offer's countdown holds.
    bool _videoUnderWay = false;
};

}  // namespace Tromlet

// The rate-us prompt; its answer comes back ten rounds later.
class RateUsPopup : public engine::Component {
public:
    engine::Ref<engine::Button> Yes;
    engine::Ref<engine::Button> No;
    // "Event": -1 hidden, 0 initial, 1 shown.
    engine::Ref<engine::Animator> RateUs;

    void YesClicked();
    void NoClicked();
    // "market://details?id=" and the package identifier.
    static std::string StoreLink(const std::string& packageIdentifier);

protected:
    void OnFirstFrame() override;

private:
    void Answered();
    // A store link no browser took: the player is told so.
    void TellNoBrowser();
};
