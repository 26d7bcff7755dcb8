/*
 * Turns the ball's entry into the goal trigger into pay, a goal kind, counters and a celebration,
 * then hands over to the frame loop through the Goal flag. Entry stops the countdown, switches
 * kicking off, classifies the goal from state left by the last kick and starts WaitTime; a second
 * later that routine raises Goal, and OnFrame moves the gate and halts the ball. The kick distance
 * must be taken while the gate still stands where the goal was scored, and the totals must be
 * updated before the timer refreshes its labels from them.
 */
#include "game/gameplay/GoalEffect.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/data/UserData.h"
#include "game/gameplay/CrossBar.h"
#include "game/gameplay/RoundCalls.h"
#include "game/gameplay/TapArea.h"
#include "game/gameplay/Timer.h"
#include "game/widgets/TransitionAnimation.h"

namespace Tromlet {

namespace {
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

int& CounterOf(UserData& user, GoalKind kind) {
    switch (kind) {
        case GoalKind::Goal: return user.goal;
        case GoalKind::LongGoal: return user.longGoal;
        case GoalKind::CrossbarGoal: return user.crossbarGoal;
        case GoalKind::LongCrossbarGoal: return user.longCrossbarGoal;
        case GoalKind::DribbleGoal: break;
    }
    // A dribble goal leaves the switch and lands here, as would a value outside the enum, so every
    // path has a reference to return.
    return user.dribbleGoal;
}
}  // namespace

void GoalEffect::OnFirstFrame() {
    TotalGoal = Dollar = goal = longGoal = crossbarGoal = longCrossbarGoal = dribbleGoal = 0;
    for (auto& banner : GoalType)
        if (banner) banner->Stop("animtion0");
    if (Focus) Focus->Stop("Spinning");
    SetShown(BounceEffect, false);
    SetShown(WebWall, true);
    if (GoalStar) GoalStar->Stop();
    if (Ball) _ballBody = Ball->Get<engine::RigidBody>();
}

// The active check leaves out a ball that is hidden, by itself or through a parent; with no timer
// wired, the time limit is not applied.
bool GoalEffect::Counts(const engine::Collider& other) const {
    if (!Ball || &other.Owner() != Ball.Get() || !Ball->ActiveInHierarchy()) return false;
    return !timer || !timer->TimeUp;
}

void GoalEffect::OnEnterTrigger(engine::Collider& other) {
    if (!Counts(other)) return;
    DollarAnimation();
    if (timer) timer->StopCounting();
    Round::PlaySound(Enum::Sound::GoalSound);
    if (Tap) Tap->SetEnabled(false);
    // Distance from the last kick's z to the gate's z, a missing object counting as 0: a gate at
    // 10 and a kick at 6 give 4, which is above 3.75 and so long.
    GoalValue = (GoalGate ? GoalGate->GetTransform().Position().z : 0) - (Tap ? Tap->Apos.z : 0);
    if (GoalStar) GoalStar->Play();
    if (Focus) Focus->Play("Spinning", 1);
    TotalGoal += 1;
    UserData* user = Round::Player();
    if (user) user->TotalGoalScored += 1;

    // Without a tap area the kick counts as not shot, which makes this a dribble goal.
    LastKind = ClassifyGoal(Tap && Tap->IsShoot, crossBar && crossBar->hitcrossbar, GoalValue);
    GoalPay pay = PayOf(LastKind);
    Dollar += pay.dollars;
    if (user) CounterOf(*user, LastKind) += 1;
    // The enum values 0 to 4 double as indexes into the banners, so reordering one means
    // reordering the other.
    if (auto& banner = GoalType[static_cast<size_t>(LastKind)]) banner->Play("animtion0", 1);
    if (DollarPopupText) DollarPopupText->SetText(pay.popupText);

    StartRoutine(WaitTime(), "WaitTime");
    SetShown(BounceEffect, true);
    SetShown(WebWall, false);
    if (timer) timer->GameTextUIAndTimerSetting();
}

void GoalEffect::OnExitTrigger(engine::Collider&) {
    SetShown(BounceEffect, false);
    SetShown(WebWall, true);
}

void GoalEffect::DollarAnimation() {
    StartRoutine(PopupAnimation(), "PopupAnimation");
    if (DollarPopupText) DollarPopupText->SetText("+" + std::to_string(Dollar));
    Round::PlaySound(Enum::Sound::DollarPopup);
}

engine::Routine GoalEffect::PopupAnimation() {
    SetShown(DollarPopup, true);
    if (transitionAnimation) transitionAnimation->Play();
    co_await engine::Seconds(1);
    SetShown(DollarPopup, false);
}

engine::Routine GoalEffect::WaitTime() {
    // Dropping the flag first holds the gate still during the second of celebration.
    Goal = false;
    co_await engine::Seconds(1);
    Goal = true;
}

void GoalEffect::OnFrame() {
    if (!Goal) {
        if (Web) Web->Owner().SetActive(true);
        return;
    }
    moveGoalGate();
    if (_ballBody) _ballBody->Stop();
}

void GoalEffect::moveGoalGate() {
    if (Web) Web->Owner().SetActive(false);
    if (GoalGate) {
        engine::Transform& t = GoalGate->GetTransform();
        engine::Vec3 p = t.Position();
        // With size.x at 4 the draw is -2 to 2, shifted to -2.9 to 1.1. It is an absolute x, so
        // sideways drift does not build up from goal to goal.
        float x = GetWorld().Random().Range(-size.x / 2, size.x / 2) + kBandCentre;
        t.SetPosition({x, p.y, p.z + kGateStep});
    }
    // The wall takes the same z step, which keeps its distance to the gate.
    if (Wall) {
        engine::Transform& t = Wall->GetTransform();
        engine::Vec3 p = t.Position();
        t.SetPosition({p.x, p.y, p.z + kGateStep});
    }
    isGoalGateMove = true;
}

}  // namespace Tromlet
