#pragma once
#include <array>

#include "engine/anim/SkeletalPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "game/gameplay/GoalKinds.h"

namespace Tromlet {

class CrossBar;
class TapArea;
class Timer;
class TransitionAnimation;

// On the goal's mouth trigger: pays and classifies each goal, counts it in the player record,
// plays the celebration and, a second later, moves the gate up the pitch and stops the ball for
// the next attempt.
class GoalEffect : public engine::Component {
public:
    // Width (x) of the band, centred on x = -0.9, where the gate lands after a goal.
    engine::Vec3 size{4, 0, 0};
    engine::Ref<engine::SceneObject> GoalGate;
    // Moved up the pitch with the gate.
    engine::Ref<engine::SceneObject> Wall;
    // Shown while a body is inside the goal; WebWall hidden meanwhile.
    engine::Ref<engine::SceneObject> BounceEffect;
    engine::Ref<engine::SceneObject> WebWall;
    engine::Ref<engine::SceneObject> Ball;
    engine::Ref<engine::SceneObject> DollarPopup;
    engine::Ref<engine::Label> DollarPopupText;
    // One banner per goal kind, in GoalKind order; each plays "animtion0".
    std::array<engine::Ref<engine::SkeletalPlayer>, 5> GoalType;
    // Spinning highlight ("Spinning").
    engine::Ref<engine::SkeletalPlayer> Focus;
    engine::Ref<engine::ParticleSystem> GoalStar;
    // The goal net; its object is hidden while the gate moves.
    engine::Ref<engine::SpriteRenderer> Web;
    engine::Ref<TapArea> Tap;
    engine::Ref<Timer> timer;
    engine::Ref<TransitionAnimation> transitionAnimation;
    engine::Ref<CrossBar> crossBar;

    int Dollar = 0;
    int TotalGoal = 0;
    float GoalValue = 0;
    bool Goal = false;
    bool isGoalGateMove = false;
    int goal = 0, longGoal = 0, crossbarGoal = 0, longCrossbarGoal = 0, dribbleGoal = 0;
    // The kind of the last goal scored; read by the autoplay report.
    GoalKind LastKind = GoalKind::Goal;

    void moveGoalGate();
    void DollarAnimation();
    engine::Routine PopupAnimation();
    engine::Routine WaitTime();

    void OnEnterTrigger(engine::Collider& other) override;
    void OnExitTrigger(engine::Collider& other) override;

    // Whole gate steps up the pitch per goal.
    static constexpr float kGateStep = 6.238f;
    static constexpr float kBandCentre = -0.9f;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // Only the ball scores, and only while a round is on and its time is not up: a late shot
    // rolling in under the result screen must not restart the clock or pay again.
    bool Counts(const engine::Collider& other) const;
    engine::Ref<engine::RigidBody> _ballBody;
};

}  // namespace Tromlet
