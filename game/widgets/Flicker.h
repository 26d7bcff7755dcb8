#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tromlet {

// Blinks a set of objects: 0.2 seconds hidden, 0.2 seconds shown, for a given time.
class Flicker : public engine::Component {
public:
    static constexpr float FLICKER_DELAY = 0.2f;

    std::vector<engine::Ref<engine::SceneObject>> Objects;

    // Stops any flicker, then blinks for the given seconds and calls the callback with the
    // objects shown again.
    void SetFlicker(float seconds, std::function<void()> callback);
    // Shows every object; the callback of the stopped flicker is not called.
    void StopFlicker();
    bool IsFlickering() const { return _routine.IsRunning(); }

protected:
    void OnDisabled() override { StopFlicker(); }

private:
    void ShowAll(bool show);
    engine::Routine FlickerRoutine(float seconds, std::function<void()> callback);

    engine::RoutineHandle _routine;
};

}  // namespace Tromlet
