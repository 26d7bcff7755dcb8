/*
 * Carries a RigidBody's fields over to its Bullet body and answers which collider a Bullet object
 * stands for. ApplyBodySettings gathers the wanted values, compares them with the last applied
 * ones and only on a difference passes mass, inertia, gravity, damping and sweeping on. Bad masses
 * and dampings are logged and replaced on the way. MaskOf holds the table of which groups meet.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/internal/Records.h"
#include "engine/physics/internal/ShapeFactory.h"

namespace engine::detail {
namespace {

// Without colliders a body turns like a solid ball of half a unit radius.
constexpr float kBareInertiaPerMass = 0.1f;

btVector3 Inertia(const BodyRecord& r, float mass) {
    if (r.children.empty()) return btVector3(1, 1, 1) * (kBareInertiaPerMass * mass);
    float volume = 0;
    for (const ColliderRecord* c : r.children) volume += ShapeVolume(*c->shape);
    btVector3 sum(0, 0, 0);
    for (const ColliderRecord* c : r.children) {
        // Mass is shared out by volume: 8 over volumes 1 and 3 gives 2 and 6. Without any volume
        // the colliders share it equally, which avoids a division by zero.
        float m = volume > 0 ? mass * ShapeVolume(*c->shape) / volume : mass / r.children.size();
        btVector3 own;
        c->shape->calculateLocalInertia(m, own);
        // Parallel axes: a collider away from the origin adds to the turning inertia.
        btVector3 d = ToBt(ScaledCenter(c->shapeSeen, c->scaleSeen));
        btVector3 offset(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y());
        // A share of 2 centred at (0, 3, 0) adds 18 around x and z and nothing around y.
        sum += own + offset * m;
    }
    return sum;
}

// Our damping slows by 1 / (1 + d x step) a step; Bullet's by (1 - b) ^ step.
float ToBulletDamping(float damping, float step) {
    if (!(damping > 0) || !(step > 0)) return 0;
    float perStep = 1.0f / (1.0f + damping * step);
    // Bullet raises 1 - b to the power of step, so the root is taken here. Damping 1 at step 0.02
    // gives perStep 0.980 and b about 0.628, and 0.372 ^ 0.02 is 0.980 again.
    return std::clamp(1.0f - std::pow(perStep, 1.0f / step), 0.0f, 1.0f);
}

btVector3 Factor(FreezeAxes f) { return btVector3(f.x ? 0.0f : 1.0f, f.y ? 0.0f : 1.0f, f.z ? 0.0f : 1.0f); }

std::string Where(const RigidBody& rb) { return "RigidBody on " + rb.Owner().Path(); }

float CheckedMass(BodyRecord& r) {
    const RigidBody& rb = *r.component;
    if (rb.mass != r.massSeen) {
        // Rejected values are remembered too, so an unchanged negative mass is logged once and
        // validMass stays in use.
        r.massSeen = rb.mass;
        if (std::isfinite(rb.mass) && rb.mass > 0)
            r.validMass = rb.mass;
        else
            Log::Error(Where(rb) + ": mass must be positive, not " + std::to_string(rb.mass) + "; it keeps " +
                       std::to_string(r.validMass));
    }
    return r.validMass;
}

float CheckedDamping(const RigidBody& rb, float value, const char* name) {
    if (std::isfinite(value) && value >= 0) return value;
    Log::Error(Where(rb) + ": " + name + " must be 0 or more, not " + std::to_string(value) + "; 0 is used");
    return 0;
}

}  // namespace

void ApplyBodySettings(BodyRecord& r, const btVector3& gravity, float step) {
    const RigidBody& rb = *r.component;
    BodySettings want{CheckedMass(r), rb.linearDamping, rb.angularDamping, rb.useGravity, rb.isKinematic,
                      rb.freezePosition, rb.freezeRotation, std::max(0.0f, rb.continuousRadius), FromBt(gravity),
                      step};
    if (r.settingsValid && want == r.applied) return;
    btRigidBody& body = *r.body;
    body.setLinearFactor(Factor(want.freezePosition));
    body.setAngularFactor(Factor(want.freezeRotation));
    if (want.isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(want.mass, Inertia(r, want.mass));
    }
    // setMassProps stores the inertia in the body's own axes; the solver reads the world-space
    // tensor worked out here.
    body.updateInertiaTensor();
    // Bullet keeps gravity as a force, so it must follow every change of mass.
    if (want.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(gravity);
    } else {
        // The zero alone would not last: adding the body to the world gives it the world's gravity
        // unless this flag is set.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setDamping(ToBulletDamping(CheckedDamping(rb, want.linearDamping, "linearDamping"), step),
                    ToBulletDamping(CheckedDamping(rb, want.angularDamping, "angularDamping"), step));
    // Bullet sweeps once the body moves further than the threshold in one step.
    body.setCcdMotionThreshold(want.continuousRadius > 0 ? want.continuousRadius * 0.5f : 0.0f);
    body.setCcdSweptSphereRadius(want.continuousRadius);
    r.applied = want;
    r.settingsValid = true;
}

// The factors hold back forces and impulses but not a velocity the body already has, so that is
// zeroed on the frozen axes before each step.
void ClearFrozenVelocity(BodyRecord& r) {
    const RigidBody& rb = *r.component;
    btRigidBody& body = *r.body;
    if (rb.freezePosition.x || rb.freezePosition.y || rb.freezePosition.z)
        body.setLinearVelocity(body.getLinearVelocity() * Factor(rb.freezePosition));
    if (rb.freezeRotation.x || rb.freezeRotation.y || rb.freezeRotation.z)
        body.setAngularVelocity(body.getAngularVelocity() * Factor(rb.freezeRotation));
}

ColliderRecord* ResolveCollider(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != static_cast<int>(ObjectKind::Body)) return nullptr;
    auto* body = static_cast<BodyRecord*>(object->getUserPointer());
    if (!body || body->children.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size())) return body->children[childIndex];
    // A lone collider may serve as the body's shape without a compound, and then no child index
    // comes; with several, nothing tells which was meant.
    return body->children.size() == 1 ? body->children.front() : nullptr;
}

// Bullet pairs two objects only when each mask holds the other's group, so an entry has to be
// changed on both sides. Static colliders and still triggers, for example, ignore each other.
int MaskOf(int group) {
    switch (group) {
        case kGroupDynamic: return ~0;
        case kGroupKinematic: return kGroupDynamic | kGroupTriggerStill | kGroupTriggerMoving | kGroupQuery;
        case kGroupStatic: return kGroupDynamic | kGroupTriggerMoving | kGroupQuery;
        case kGroupTriggerStill: return kGroupDynamic | kGroupKinematic | kGroupQuery;
        case kGroupTriggerMoving: return kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupQuery;
        default: return 0;
    }
}

}  // namespace engine::detail
