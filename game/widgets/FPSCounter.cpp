/*
 * Shows the frame rate on a label from an endless routine, refreshed about every 0.6 real seconds,
 * or "Pause" at any time scale other than 1.
 */
#include "game/widgets/FPSCounter.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tromlet {

namespace {
constexpr double kSampleDelay = 0.1;
constexpr double kPassDelay = 0.5;
}  // namespace

std::string FPSCounter::FramesPerSecond(float frameSeconds) {
    // Written as a negation so that NaN is caught along with zero and negative times.
    if (!(frameSeconds > 0)) return "0";
    double rate = 1.0 / frameSeconds;
    double whole = std::floor(rate);
    double part = rate - whole;
    // Rounds to nearest, halves to even: 0.017 s gives 58.8 and "59", while 2 s gives 0.5 and "0".
    if (part > 0.5 || (part == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", whole);
    return text;
}

void FPSCounter::OnCreate() {
    engine::SceneObject* parent = Owner().Parent();
    (parent ? *parent : Owner()).KeepAcrossLoads();
}

void FPSCounter::OnFirstFrame() { StartRoutine(CountRoutine(), "FPSCounter"); }

engine::Routine FPSCounter::CountRoutine() {
    engine::Time& time = GetWorld().GetTime();
    for (;;) {
        if (time.TimeScale() == 1) {
            co_await engine::RealSeconds(kSampleDelay);
            // The frame as it really lasted: the game may have been paused meanwhile.
            if (Text) Text->SetText(FramesPerSecond(time.UnscaledDeltaTime()));
        } else if (Text) {
            Text->SetText("Pause");
        }
        // Real seconds, since a scaled wait would not end at time scale 0.
        co_await engine::RealSeconds(kPassDelay);
    }
}

}  // namespace Tromlet
