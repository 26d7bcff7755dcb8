#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEvent.h"

namespace Tromlet {

// A label that slides to a new number: every slide takes 1 / AnimationTime seconds, whatever
// its length. An AnimationTime of 0 or less makes the number arrive on the next frame.
class SlidingNumber : public engine::Component {
public:
    engine::Ref<engine::Label> Text;
    // Full distances per second.
    float AnimationTime = 1;
    // 0.2 seconds after the number arrives.
    engine::UiEvent<> OnFinishSliding;

    void SetNumber(float value);
    void AddToNumber(float value);
    // The label keeps the old number until the next frame.
    void ResetCurrentNumber() { _currentNumber = 0; }
    // The target, not the value on screen.
    float GetNumber() const { return _desiredNumber; }
    float CurrentNumber() const { return _currentNumber; }

    // Rounded to a whole number without separators; a value that rounds to zero shows "0".
    static std::string Format(float value);

protected:
    void OnFrame() override;

private:
    void Show(float value);
    engine::Routine FinishRoutine();

    float _desiredNumber = 0;
    float _initialNumber = 0;
    float _currentNumber = 0;
};

}  // namespace Tromlet
