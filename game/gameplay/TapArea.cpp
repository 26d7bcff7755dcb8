/*
 * Turns finger touches into impulses on the ball. The physics step places the tap point and, when
 * a touch ends, starts a routine that picks a dribble or a shot from the tap count. Both go
 * through Kick, which pushes the bodies in reach and runs the caller's bookkeeping for each.
 */
#include "game/gameplay/TapArea.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/data/UserData.h"
#include "game/gameplay/CrossBar.h"
#include "game/gameplay/RoundCalls.h"

namespace Tromlet {

namespace {
constexpr float kLongestTap = 0.2f;
}

void TapArea::OnFirstFrame() {
    if (Ball) Bpos.z = Ball->GetTransform().Position().z;
}

void TapArea::OnPhysicsStep() {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input || input->TouchCount() == 0) {
        touchcheck = false;
    } else {
        SetTargetPosition();
        if (Tap) Tap->Play("Bouncing", 1);
        touchDuration += GetWorld().GetTime().DeltaTime();
        touch = input->GetTouch(0);
        // touchcheck lets an ended touch start the routine once; it is cleared by a step with no
        // touches.
        if (touch.phase == engine::TouchPhase::Ended && touchDuration < kLongestTap && !touchcheck) {
            touchcheck = true;
            StartRoutine(singleOrDouble(), "singleOrDouble");
        }
    }
    touchDuration = 0;
}

void TapArea::SetTargetPosition() {
    auto* input = GetWorld().GetSystem<engine::Input>();
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!input || input->TouchCount() == 0 || !camera) return;
    engine::Vec3 world = camera->ScreenToWorld(input->GetTouch(0).position, 0);
    // Only x and z come from the screen; the height is fixed, so it also sets how steeply the kick
    // points.
    targetPosition = {world.x, Yposition, world.z};
    GetTransform().SetPosition(targetPosition);
}

engine::Routine TapArea::singleOrDouble() {
    co_await engine::Seconds(0);
    // A kick still pending when input was switched off (a goal, time up) is dropped: it would
    // otherwise score under the result screen.
    if (!Enabled()) co_return;
    if (touch.tapCount == 1) {
        Dribble();
    } else if (touch.tapCount >= 2) {
        Shoot();
        StopRoutines("singleOrDouble");
    }
}

// onKick runs once per body pushed, but kicks goes up once per call, and not at all when nothing
// with a rigid body is in reach.
template <class OnKick>
int TapArea::Kick(float impulse, OnKick onKick) {
    if (!Ball) return 0;
    engine::Vec3 ball = Ball->GetTransform().Position();
    engine::Vec3 direction = (ball - targetPosition).Normalized();
    int kicked = 0;
    for (engine::Collider* collider : engine::PhysicsOf(GetWorld()).OverlapSphere(targetPosition, Radius)) {
        engine::RigidBody* body = collider->Owner().Get<engine::RigidBody>();
        if (!body) continue;
        body->AddImpulse(direction * impulse);
        onKick();
        if (crossBar) crossBar->hitcrossbar = false;
        Apos.z = Bpos.z;
        ++kicked;
    }
    if (kicked > 0) ++kicks;
    return kicked;
}

void TapArea::Dribble() {
    Kick(Power, [this] {
        if (UserData* user = Round::Player()) user->Dribble += 1;
        IsShoot = false;
        IsDribble = true;
        // The sound follows the record's change, as for every body kicked.
        Round::PlaySound(Enum::Sound::Dribble);
    });
}

void TapArea::Shoot() {
    Kick(ShotPower, [this] {
        IsShoot = true;
        if (IsDribble) {
            // The dribble kicked before the shot is uncounted: 5 goes to 6 on the first tap and
            // back to 5 here. Clearing IsDribble keeps a second body or a second shot from taking
            // off another.
            if (UserData* user = Round::Player()) user->Dribble -= 1;
            IsDribble = false;
        }
        Round::PlaySound(Enum::Sound::Shoot);
    });
}

void TapArea::OnAfterFrame() {
    if (Ball) Bpos.z = Ball->GetTransform().Position().z;
}

}  // namespace Tromlet
