#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with half-ball caps, lying along one of its object's axes.
class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float radius = 0.5f;
    // End to end, caps included; never less than the diameter.
    float height = 2.0f;
    Axis direction = Axis::Y;

    ColliderShape Shape() const override;
};

}  // namespace engine
