#pragma once
#include "engine/anim/SkeletalPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Touch.h"

namespace Tromlet {

class CrossBar;

// The player's only hand on the ball: one tap dribbles, two quick taps shoot. The kick pushes the
// ball away from where the finger touched. Touches are read in physics steps; other parts of the
// round switch the component on and off to allow or forbid input.
class TapArea : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Ball;
    engine::Ref<CrossBar> crossBar;
    // The tap marker; plays "Bouncing" while a finger is down.
    engine::Ref<engine::SkeletalPlayer> Tap;
    float Power = 1.5f;      // impulse of a dribble
    float Radius = 0.8f;     // world units around the tap point in which bodies are kicked
    float ShotPower = 15;    // impulse of a shot
    float Yposition = 5.5f;  // world height given to the tap point

    engine::Vec3 targetPosition;
    float touchDuration = 0;
    engine::Touch touch;
    bool touchcheck = false;
    bool IsShoot = false;
    bool IsDribble = false;
    // Only z is used: the ball's z at the last kick, and at the end of the last frame.
    engine::Vec3 Apos;
    engine::Vec3 Bpos;
    // Kicks that moved a body so far: the aim line and the shot's outcome tell a new kick by it.
    int kicks = 0;

    void SetTargetPosition();
    void Dribble();
    void Shoot();
    engine::Routine singleOrDouble();

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnAfterFrame() override;

private:
    // Kicks every body within Radius of the tap point away from it; the count of bodies kicked.
    template <class OnKick>
    int Kick(float impulse, OnKick onKick);
};

}  // namespace Tromlet
