/*
 * Drives small pitch actors that work independently: a pushed ball, a gate shuttling between two
 * marks, triggers that log, a spinner, and a keeper that turns and sways. The gate, spinner and
 * keeper scale their steps by frame time, so their pace does not follow the frame rate.
 */
#include "game/gameplay/FieldActors.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Tromlet {

void TrailBallAnimation::OnFrame() {
    velocity.y += gravity * GetWorld().GetTime().DeltaTime();
    // A zero velocity has no direction to normalise. Otherwise the push below has length 100
    // whatever the speed.
    if (!BallRigid || velocity.SqrLength() == 0) return;
    BallRigid->AddImpulse(velocity.Normalized() * 100.0f);
}

void GoalGateMoving::OnFrame() {
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.Position();
    // Reaching one mark sends the gate towards the other. The exact comparison relies on
    // MoveTowards ending on the mark's x, not just near it.
    if (PointA && p.x == PointA->GetTransform().Position().x) {
        MoveLeft = true;
        MoveRight = false;
    } else if (PointB && p.x == PointB->GetTransform().Position().x) {
        MoveLeft = false;
        MoveRight = true;
    }
    float step = SpeedMovement * GetWorld().GetTime().DeltaTime();
    if (MoveRight && PointA) {
        t.SetPosition(engine::MoveTowards(p, {PointA->GetTransform().Position().x, p.y, p.z}, step));
    } else if (MoveLeft && PointB) {
        t.SetPosition(engine::MoveTowards(p, {PointB->GetTransform().Position().x, p.y, p.z}, step));
    }
}

void ObstaclePoint::OnExitTrigger(engine::Collider&) { engine::Log::Info("dapat point"); }

void DownSide::OnEnterTrigger(engine::Collider&) { engine::Log::Info("Bola ke bawah"); }

void Rotate::OnFirstFrame() { angle = GetTransform().EulerAngles(); }

void Rotate::OnFrame() {
    // The angle builds up in the member and is not read back, so turns made elsewhere are
    // overwritten. A frame of 0.02 s adds 2.
    angle.y += 100 * GetWorld().GetTime().DeltaTime();
    GetTransform().SetEulerAngles(angle);
}

}  // namespace Tromlet

void GoalKeeper::OnFrame() {
    float dt = GetWorld().GetTime().DeltaTime();
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.Position();
    // Face down the pitch, turning at most speed x dt radians a frame.
    engine::Quat target = engine::Quat::LookRotation({0, -18 - p.y, p.y - p.z});
    t.SetRotation(engine::Quat::RotateTowards(t.Rotation(), target, speed * dt * engine::kRadToDeg));

    float step = speed * dt;
    // At or beyond a limit the direction flips and the step leads back inwards, so an overshoot
    // from a long frame corrects itself. Between the limits the last direction holds.
    if (rotY <= -kSwayLimit) {
        left = true;
        rotY += step;
    } else if (rotY >= kSwayLimit) {
        left = false;
        rotY -= step;
    } else {
        rotY += left ? step : -step;
    }
    if (GoalKepperObj) {
        GoalKepperObj->GetTransform().SetEulerAngles({0, rotY, 0});
        if (ball) distance = engine::Distance(GoalKepperObj->GetTransform().Position(), ball->GetTransform().Position());
    }
    // Every frame: debug level, so a normal log does not grow by a line a frame.
    engine::Log::Debug(std::to_string(distance));
}
