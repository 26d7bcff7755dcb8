#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tromlet {

// Moves its object endlessly along a world axis, in physics steps.
class ForwardInfinite : public engine::Component {
public:
    enum class Direction : int { Right = 0, Up = 1, Forward = 2 };

    // World units per second, capped at one unit per physics step.
    float Speed = 1;
    Direction Move = Direction::Forward;
    bool IsBackward = false;
    // Wait for StartMove instead of moving from the start.
    bool UseStart = false;

    void StartMove() { _isStart = true; }
    void StopMove() { _isStart = false; }
    bool IsMoving() const { return _isStart; }

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    float _multi = 1;
    bool _isStart = false;
    engine::Vec3 _baseVector = engine::Vec3::Forward();
    engine::Vec3 _nextPosition;
};

}  // namespace Tromlet
