#pragma once
// Inside the physics module only: the Bullet objects behind each component.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RigidBody.h"

namespace engine::detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Broadphase groups; the masks below say which groups meet.
enum Group : int {
    kGroupDynamic = 1 << 0,
    kGroupKinematic = 1 << 1,
    kGroupStatic = 1 << 2,
    kGroupTriggerStill = 1 << 3,   // a trigger without a body
    kGroupTriggerMoving = 1 << 4,  // a trigger on an object with a body
    kGroupQuery = 1 << 5,
};
int MaskOf(int group);

// How a collider takes part in the simulation.
enum class ColliderRole { None, Child, Static, Trigger };

struct BodyRecord;

// Tells which record a Bullet object stands for.
enum class ObjectKind : int { Body = 1, Collider = 2 };

struct ColliderRecord {
    Collider* component = nullptr;
    uint64_t id = 0;
    ColliderRole role = ColliderRole::None;
    // The body it moves with: for a child, and for a trigger on an object with a body.
    BodyRecord* body = nullptr;

    std::unique_ptr<btCollisionShape> shape;
    ColliderShape shapeSeen;
    Vec3 scaleSeen;
    bool seenOnce = false;
    bool shapeChanged = false;

    // Its own Bullet object, for static colliders and triggers.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    int group = 0;
    Vec3 posePosition;
    Quat poseRotation;
    bool posed = false;
    PhysicsMaterial materialApplied;

    bool IsTrigger() const { return role == ColliderRole::Trigger; }
};

// The settings last given to Bullet, to apply only what changed.
struct BodySettings {
    float mass = 1;
    float linearDamping = 0, angularDamping = 0;
    bool useGravity = true, isKinematic = false;
    FreezeAxes freezePosition, freezeRotation;
    float continuousRadius = 0;
    Vec3 gravity;
    float step = 0;
    bool operator==(const BodySettings&) const = default;
};

struct BodyRecord {
    RigidBody* component = nullptr;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    // Child index in the compound shape -> collider.
    std::vector<ColliderRecord*> children;
    bool childrenDirty = true;
    bool inWorld = false;
    bool kinematicInWorld = false;

    float validMass = 1;
    float massSeen = 1;
    BodySettings applied;
    bool settingsValid = false;
    PhysicsMaterial materialApplied;

    unsigned writtenVersion = 0;
    bool poseWritten = false;
    btVector3 velocityBeforeStep{0, 0, 0};
    btVector3 positionBeforeStep{0, 0, 0};
};

// Gives Bullet the body's current mass, damping, gravity and freeze settings when they changed.
void ApplyBodySettings(BodyRecord& record, const btVector3& gravity, float step);
// Zeroes the velocity along frozen axes, so a frozen coordinate cannot drift.
void ClearFrozenVelocity(BodyRecord& record);
// The collider a Bullet object stands for; for a body, the one of the given child shape.
ColliderRecord* ResolveCollider(const btCollisionObject* object, int childIndex);

}  // namespace engine::detail
