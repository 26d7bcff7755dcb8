#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace detail {
class BulletScene;
struct ColliderRecord;
}  // namespace detail

// A collider's volume before its object's scale is applied; the simulation builds its shape from this.
struct ColliderShape {
    enum class Kind { Sphere, Box, Capsule };
    Kind kind = Kind::Sphere;
    Vec3 center;
    Vec3 size;          // box: edge lengths
    float radius = 0;   // sphere, capsule
    float height = 0;   // capsule: end to end, caps included
    int axis = 1;       // capsule: 0 along x, 1 along y, 2 along z
    bool operator==(const ColliderShape&) const = default;
};

// A solid or trigger volume on a scene object. With a RigidBody on the same object it moves with
// that body (several colliders make one body); without one it is static and follows its object's
// transform. The object's scale applies. Changes to the fields take effect at the next physics step.
//
// Which pairs report: solid with solid when at least one has a dynamic body; a trigger with
// anything except another trigger, as long as one side has a RigidBody (a kinematic one counts).
// A body's friction and bounciness are those of its first solid collider.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    PhysicsMaterial material;
    // Offset from the object's origin, in the object's own axes.
    Vec3 center;

    virtual ColliderShape Shape() const = 0;

    // The RigidBody on this collider's object, if any.
    RigidBody* AttachedBody() const;
    // Queries and contact calls are ordered by this: colliders made earlier come first.
    uint64_t CreationId() const { return _creationId; }

protected:
    void OnAttached() override;

private:
    friend class detail::BulletScene;
    PhysicsWorld* _physics = nullptr;
    detail::ColliderRecord* _record = nullptr;
    uint64_t _creationId = 0;
};

}  // namespace engine
