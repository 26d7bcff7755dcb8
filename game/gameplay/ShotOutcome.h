#pragma once
#include "engine/anim/SkeletalPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace Tromlet {

class GoalEffect;
class TapArea;

// What became of a shot that did not score: a save when it meets the keeper, a miss when the ball
// crosses the goal line outside the posts. Also brings a ball that came to rest behind the goal
// line, or beside the goal, back to the nearest point in front of it, so play goes on. Goals, pay
// and the goal kinds are the goal's own business; this only reads them.
class ShotOutcome : public engine::Component {
public:
    engine::Ref<TapArea> Tap;
    engine::Ref<GoalEffect> Goals;
    engine::Ref<engine::SceneObject> Ball;
    engine::Ref<engine::SceneObject> Gate;
    engine::Ref<engine::SkeletalPlayer> SavedBanner;  // plays "animtion0"
    engine::Ref<engine::SkeletalPlayer> MissBanner;   // plays "animtion0"
    engine::Ref<engine::ParticleSystem> SaveBurst;    // at the keeper's gloves
    float MouthHalfWidth = 1.75f;  // from the goal's centre to a post
    float BallRadius = 0.46f;
    float Touchline = 4.35f;       // from the pitch's centre line to a touchline
    float CentreX = -0.9f;
    float PlayMargin = 0.3f;       // the ball is put this far clear of the goal line
    float RestSpeed = 0.15f;       // world units a second: slower than this is at rest
    float RestSeconds = 0.4f;      // at rest this long behind the line before it is brought back

    // Counted over the whole session; the autoplay report takes the difference over a round.
    int Saves = 0;
    int Misses = 0;
    int BroughtBack = 0;

    // The keeper's body was touched by the ball.
    void KeeperTouched();
    // The nearest point in front of the goal line for a ball at position.
    engine::Vec3 PlayablePoint(engine::Vec3 position) const;

protected:
    void OnPhysicsStep() override;

private:
    bool RoundTakesKicks() const;
    // Once per kick: a shot that is saved cannot also miss.
    bool Judged() const;
    void Judge();
    int _judgedKick = -1;
    float _resting = 0;
};

// The keeper's solid body: tells the shot's outcome when the ball meets it.
class KeeperBody : public engine::Component {
public:
    engine::Ref<ShotOutcome> Outcome;
    engine::Ref<engine::SceneObject> Ball;

    void OnEnterContact(const engine::Contact& contact) override;
};

}  // namespace Tromlet
