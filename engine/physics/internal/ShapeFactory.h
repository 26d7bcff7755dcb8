#pragma once
// Inside the physics module only: Bullet shapes from collider descriptions.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>

#include "engine/physics/Collider.h"

namespace engine::detail {

// The shape for a description on an object of the given scale; nullptr, with the reason in
// problem, when the description makes no volume.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape, Vec3 scale, std::string& problem);
// The collider's offset from its object's origin, scaled like the shape.
Vec3 ScaledCenter(const ColliderShape& shape, Vec3 scale);
// Volume of a shape made by BuildShape, to share a body's mass among its colliders.
float ShapeVolume(const btCollisionShape& shape);

}  // namespace engine::detail
