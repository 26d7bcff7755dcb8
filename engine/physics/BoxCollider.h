#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box aligned with its object's axes.
class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::One();

    ColliderShape Shape() const override;
};

}  // namespace engine
