#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace Tromlet {

// Drives a body along its own running velocity, which gravity bends.
class TrailBallAnimation : public engine::Component {
public:
    float gravity = -9.81f;
    engine::Ref<engine::RigidBody> BallRigid;

protected:
    void OnFrame() override;

private:
    engine::Vec3 velocity;
};

// A goal that patrols sideways between two marks (only their x counts).
class GoalGateMoving : public engine::Component {
public:
    engine::Ref<engine::SceneObject> PointA;
    engine::Ref<engine::SceneObject> PointB;
    float SpeedMovement = 1;  // world units per second
    bool MoveLeft = false;    // heading to PointB
    bool MoveRight = false;   // heading to PointA

protected:
    void OnFrame() override;
};

// The keeper's view sensor.
class GoalKeeperView : public engine::Component {
public:
    bool IsOnView = false;
    void OnEnterTrigger(engine::Collider&) override { IsOnView = true; }
    void OnExitTrigger(engine::Collider&) override { IsOnView = false; }
};

// Logs that the camera left an obstacle's mark.
class ObstaclePoint : public engine::Component {
public:
    void OnExitTrigger(engine::Collider&) override;
};

// Logs a body falling through the bottom of the pitch.
class DownSide : public engine::Component {
public:
    void OnEnterTrigger(engine::Collider&) override;

protected:
    void OnFirstFrame() override { _body = Owner().Get<engine::RigidBody>(); }

private:
    engine::Ref<engine::RigidBody> _body;
};

// Spins its object about the vertical axis at 100 degrees a second.
class Rotate : public engine::Component {
protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Vec3 angle;
};

// The stage controller: no stages are defined.
class GameStageController : public engine::Component {};

}  // namespace Tromlet

// A keeper that sways from side to side and faces down the pitch.
class GoalKeeper : public engine::Component {
public:
    engine::Ref<engine::SceneObject> GoalKepperObj;
    engine::Ref<engine::SceneObject> ball;
    float rotY = 0;     // degrees of sway
    float speed = 1;    // turning rate
    float distance = 0;
    bool left = false;  // the sway is increasing rotY

    // The keeper's limits of sway, in degrees.
    static constexpr float kSwayLimit = 17.9f;

protected:
    void OnFrame() override;
};

// A sensor of the camera rig for the alternative rig mover.
class ObstacleDetector : public engine::Component {
public:
    bool isCameraHere = false;
    void OnEnterTrigger(engine::Collider&) override { isCameraHere = true; }
    void OnStayInTrigger(engine::Collider&) override { isCameraHere = true; }
    void OnExitTrigger(engine::Collider&) override { isCameraHere = false; }
};
