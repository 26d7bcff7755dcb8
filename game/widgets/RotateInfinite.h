#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tromlet {

// Turns its object endlessly about one of its own axes.
class RotateInfinite : public engine::Component {
public:
    enum class Direction : int { X = 0, Y = 1, Z = 2 };

    // Degrees per second.
    float Speed = 50;
    // Clockwise is the negative sense about the axis.
    bool IsClockWise = true;
    Direction Type = Direction::X;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float _multi = -1;
    engine::Vec3 _baseVector = engine::Vec3::Right();
};

}  // namespace Tromlet
