#include "game/widgets/SlidingNumber.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"

namespace Tromlet {

namespace {
constexpr double kFinishDelay = 0.2;
// Steps of the frame time add up in floats; without this, a slide of 0.5 seconds at 60 frames a
// second could land a frame late on 99.99999.
constexpr float kArrivalSlack = 1e-5f;
}  // namespace

void SlidingNumber::SetNumber(float value) {
    _initialNumber = _currentNumber;
    _desiredNumber = value;
    Show(_currentNumber);
}

void SlidingNumber::AddToNumber(float value) {
    _initialNumber = _currentNumber;
    _desiredNumber += value;
    Show(_currentNumber);
}

std::string SlidingNumber::Format(float value) {
    double rounded = std::round(static_cast<double>(value));
    // -0.4 rounds to minus zero, which would print as "-0".
    if (rounded == 0) rounded = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
}

void SlidingNumber::Show(float value) {
    if (Text) Text->SetText(Format(value));
}

void SlidingNumber::OnFrame() {
    if (_currentNumber == _desiredNumber) return;
    float distance = _desiredNumber - _initialNumber;
    bool arrived = AnimationTime <= 0;
    if (!arrived) {
        _currentNumber += AnimationTime * GetWorld().GetTime().DeltaTime() * distance;
        float slack = kArrivalSlack * std::fabs(distance);
        arrived = _desiredNumber > _initialNumber ? _currentNumber >= _desiredNumber - slack
                                                  : _currentNumber <= _desiredNumber + slack;
    }
    if (arrived) {
        _currentNumber = _desiredNumber;
        StartRoutine(FinishRoutine(), "SlidingNumber.Finish");
    }
    Show(_currentNumber);
}

engine::Routine SlidingNumber::FinishRoutine() {
    co_await engine::Seconds(kFinishDelay);
    OnFinishSliding.Invoke();
}

}  // namespace Tromlet
