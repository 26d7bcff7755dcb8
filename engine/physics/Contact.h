#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vec3 position;
    // Points from the other collider towards the one receiving the call.
    Vec3 normal;
    // Negative while the two shapes overlap.
    float separation = 0;
};

// What a contact call tells a component about the other side. Valid only during the call.
struct Contact {
    Collider* collider = nullptr;     // the other collider
    SceneObject* object = nullptr;    // its object
    RigidBody* body = nullptr;        // the body it moves with; nullptr for a static collider
    Collider* ownCollider = nullptr;  // the collider of the receiving object that is touched
    // Empty in the exit call.
    std::vector<ContactPoint> points;
    // The other side's velocity minus this side's as they came together (in the enter call: just
    // before the impact, not after the bounce).
    Vec3 relativeVelocity;
};

}  // namespace engine
