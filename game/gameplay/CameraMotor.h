#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tromlet {

class GoalEffect;
class Timer;

// One pitch segment: its picture and ground, and whether the ball has left it.
class FieldManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Field;
    bool isBallOutsideField = false;

    void OnEnterContact(const engine::Contact&) override { isBallOutsideField = false; }
    void OnStayInContact(const engine::Contact&) override { isBallOutsideField = false; }
    void OnExitContact(const engine::Contact&) override { isBallOutsideField = true; }
};

// A segment's sensor of the camera rig.
class FieldDetect : public engine::Component {
public:
    bool isCameraHere = false;

    void OnEnterTrigger(engine::Collider&) override { isCameraHere = true; }
    void OnStayInTrigger(engine::Collider&) override { isCameraHere = true; }
    void OnExitTrigger(engine::Collider&) override { isCameraHere = false; }
};

// The camera rig: after every goal it glides one gate step up the pitch, then hands play back
// (input, the next countdown) and moves the segment behind the camera ahead, so the pitch never
// ends. The rig never moves back.
class CameraMotor : public engine::Component {
public:
    // The rig's target; its scene value is the resting position before the first goal.
    engine::Vec3 CamPos;
    std::array<engine::Ref<engine::SceneObject>, 6> FirstLine;
    engine::Ref<engine::SceneObject> SecondLine;
    std::array<engine::Ref<FieldManager>, 5> FieldManag;
    std::array<engine::Ref<FieldDetect>, 5> fieldDetects;
    engine::Ref<GoalEffect> GoalEf;
    engine::Ref<Timer> timer;
    bool CamIsMove = false;
    int i = 0;

    // Length of the whole pitch: a recycled segment moves this far ahead.
    static constexpr float kPitchLength = 49.905f;

    void CameraMechanism();
    void MoveCamera();

protected:
    void OnFrame() override;

private:
    engine::Vec3 velocity;
};

}  // namespace Tromlet
