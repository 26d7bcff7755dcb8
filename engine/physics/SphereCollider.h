#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A ball. On a non-uniformly scaled object the largest scale axis sets the radius.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape Shape() const override;
};

}  // namespace engine
