#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Tromlet {

class Ball;
class CameraMotor;
class ExtraTimeandSalary;
class GoalEffect;

// The clock of one attempt at goal: a countdown that every goal stops and the camera's advance
// restarts, shorter as the round's goals grow. The first time it runs out the result screen
// offers extra time; the second time it settles the round. It also owns the round's labels, the
// pause buttons and the time-up panel's animator.
class Timer : public engine::Component {
public:
    // "Event": 0 normal, 1 time up; "Close".
    engine::Ref<engine::Animator> Anim;
    engine::Ref<engine::Label> timer;
    engine::Ref<engine::Label> Salary;
    engine::Ref<engine::Label> GoalScored;
    engine::Ref<engine::SceneObject> TimerObj;
    engine::Ref<engine::SceneObject> TimeUpObj;
    engine::Color White = engine::Color::White();
    engine::Color Red{0.95f, 0.2f, 0.18f, 1};
    engine::Ref<engine::Button> Pause;
    engine::Ref<engine::Button> Resume;
    engine::Ref<GoalEffect> GoalEf;
    engine::Ref<CameraMotor> CamMo;
    engine::Ref<Ball> ballScript;
    engine::Ref<ExtraTimeandSalary> ExtraTAS;

    int timeLeft = 10;
    bool TimeUp = false;
    bool isPaused = false;

    // Seconds of the next countdown for a round that has scored goals so far.
    static int CountdownFor(int goals);

    void ResetCounting();
    void StopCounting();
    engine::Routine StartCount();
    void TimesUp();
    void PauseClicked();
    void ResumeClicked();
    void GameTextUIAndTimerSetting();
    // The countdown is running.
    bool IsCounting() const { return _counting.IsRunning(); }

protected:
    void OnFirstFrame() override;

private:
    // The ball takes the round-end mark's rotation, loses its trail and stops; input goes off.
    void FreezeBall();
    engine::RoutineHandle _counting;
};

}  // namespace Tromlet
