/*
 * Runs the countdown as a coroutine and settles what happens when it reaches zero. ResetCounting
 * picks the length from the goals scored and starts the routine; a goal stops it through
 * StopCounting, so a countdown ends either by being stopped or by running out. On running out,
 * TimeUp goes true, which makes the goal trigger ignore the ball, and FreezeBall disables kicking;
 * UseExtraTime decides between the offer and the final result. Pausing works through the world's
 * time scale.
 */
#include "game/gameplay/Timer.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/CameraMotor.h"
#include "game/gameplay/ExtraTimeandSalary.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/RoundCalls.h"
#include "game/gameplay/TapArea.h"

namespace Tromlet {

// The bounds are inclusive: 10 goals still give 10 seconds, 11 give 9, and from 101 on it stays at
// 5.
int Timer::CountdownFor(int goals) {
    if (goals <= 10) return 10;
    if (goals <= 25) return 9;
    if (goals <= 50) return 8;
    if (goals <= 100) return 6;
    return 5;
}

void Timer::OnFirstFrame() {
    // The listeners hold a Ref and look the timer up on each click, so a click that finds no timer
    // does nothing.
    engine::Ref<Timer> self(this);
    if (Pause) Pause->onClick.AddListener([self] {
        if (Timer* t = self.Get()) t->PauseClicked();
    });
    if (Resume) Resume->onClick.AddListener([self] {
        if (Timer* t = self.Get()) t->ResumeClicked();
    });
    if (TimeUpObj) TimeUpObj->SetActive(false);
    if (Anim) Anim->SetInteger("Event", 0);
}

void Timer::ResetCounting() {
    // Ends the old routine first; otherwise two countdowns would write to the same label.
    StopCounting();
    timeLeft = CountdownFor(GoalEf ? GoalEf->TotalGoal : 0);
    _counting = StartRoutine(StartCount(), "StartCount");
}

void Timer::StopCounting() {
    if (_counting.IsRunning()) StopRoutine(_counting);
    _counting.Reset();
}

engine::Routine Timer::StartCount() {
    // Counts on a copy, so a later change of timeLeft does not alter a countdown already running.
    int n = timeLeft;
    while (n > 0) {
        if (timer) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%02d", n);
            timer->SetText(digits);
            // Numbers from 4 up are white and silent; 03, 02 and 01 are red with a sound each.
            if (n >= 4) {
                timer->color = White;
            } else {
                Round::PlaySound(Enum::Sound::Countdown);
                timer->color = Red;
                TimeUp = false;
            }
        } else if (n < 4) {
            Round::PlaySound(Enum::Sound::Countdown);
            TimeUp = false;
        }
        co_await engine::Seconds(1);
        n -= 1;
    }
    if (!ExtraTAS || !ExtraTAS->UseExtraTime) {
        TimesUp();
        co_return;
    }
    // The extra time has run out as well: straight to the final result, no second offer.
    Round::PlaySound(Enum::Sound::GameOver);
    if (TimerObj) TimerObj->SetActive(false);
    if (TimeUpObj) TimeUpObj->SetActive(true);
    TimeUp = true;
    if (Anim) Anim->SetInteger("Event", 1);
    FreezeBall();
    // ExtraTAS needs no check here, because a null one took the branch above.
    ExtraTAS->Timesup();
    ExtraTAS->SalaryScoreUIShow();
}

void Timer::TimesUp() {
    Round::PlaySound(Enum::Sound::GameOver);
    if (ExtraTAS) {
        ExtraTAS->SalaryScoreUIShow();
        if (ExtraTAS->ExtraTime) ExtraTAS->ExtraTime->Owner().SetActive(true);
        if (ExtraTAS->ExtraSalary) ExtraTAS->ExtraSalary->Owner().SetActive(false);
    }
    if (TimerObj) TimerObj->SetActive(false);
    if (TimeUpObj) TimeUpObj->SetActive(true);
    TimeUp = true;
    if (Anim) Anim->SetInteger("Event", 1);
    if (ExtraTAS) ExtraTAS->ResetCounting();
    FreezeBall();
}

void Timer::FreezeBall() {
    // Switching the tap area off also drops a kick still waiting in singleOrDouble; stopping the
    // body below ends the motion it already has.
    if (GoalEf && GoalEf->Tap) GoalEf->Tap->SetEnabled(false);
    engine::SceneObject* ball = GoalEf ? GoalEf->Ball.Get() : nullptr;
    if (ball && ExtraTAS && ExtraTAS->BallPos) ball->GetTransform().SetRotation(ExtraTAS->BallPos->GetTransform().Rotation());
    if (ballScript && ballScript->trail) ballScript->trail->SetActive(false);
    if (ball)
        if (auto* body = ball->Get<engine::RigidBody>()) body->Stop();
}

void Timer::PauseClicked() {
    if (Resume) Resume->Owner().SetActive(true);
    Round::PlaySound(Enum::Sound::ClickButton);
    GetWorld().GetTime().SetTimeScale(0);
    isPaused = true;
}

void Timer::ResumeClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    // Goes back to 1, not to whatever scale was in force before the pause.
    GetWorld().GetTime().SetTimeScale(1);
    if (Resume) Resume->Owner().SetActive(false);
    isPaused = false;
}

void Timer::GameTextUIAndTimerSetting() {
    int dollars = GoalEf ? GoalEf->Dollar : 0;
    int goals = GoalEf ? GoalEf->TotalGoal : 0;
    if (Salary) Salary->SetText(std::to_string(dollars));
    if (GoalScored) GoalScored->SetText("GOALS " + std::to_string(goals));
    if (CamMo && CamMo->CamIsMove) timeLeft = CountdownFor(goals);
}

}  // namespace Tromlet
