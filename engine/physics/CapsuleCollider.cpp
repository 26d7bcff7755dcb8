/*
 * Copies the capsule's own fields into the plain shape description that the simulation builds
 * from, leaving scale unapplied.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = static_cast<int>(direction);
    return s;
}

}  // namespace engine
