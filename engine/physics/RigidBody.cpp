/*
 * Passes velocity, impulse, force and teleport requests to the Bullet body behind _record. Without
 * a record, velocities read as zero and changes to them are ignored, while Teleport still moves
 * the transform. Velocities, impulses, forces and positions that aren't finite are logged and
 * refused before they reach Bullet.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletScene.h"

namespace engine {
namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Clears the components on frozen axes: (3, 4, 5) with only y frozen becomes (3, 0, 5).
Vec3 WithoutFrozen(Vec3 v, FreezeAxes f) { return {f.x ? 0 : v.x, f.y ? 0 : v.y, f.z ? 0 : v.z}; }

}  // namespace

void RigidBody::OnAttached() { PhysicsOf(GetWorld()).Register(*this); }

RigidBody::~RigidBody() {
    if (_physics) _physics->Unregister(*this);
}

Vec3 RigidBody::Velocity() const { return _record ? detail::FromBt(_record->body->getLinearVelocity()) : Vec3{}; }

Vec3 RigidBody::AngularVelocity() const {
    return _record ? detail::FromBt(_record->body->getAngularVelocity()) : Vec3{};
}

void RigidBody::SetVelocity(Vec3 velocity) {
    if (!_record) return;
    if (!Finite(velocity)) {
        Log::Error("RigidBody on " + Owner().Path() + ": velocity must be finite; it stays as it was");
        return;
    }
    _record->body->setLinearVelocity(detail::ToBt(WithoutFrozen(velocity, freezePosition)));
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    if (!_record) return;
    if (!Finite(velocity)) {
        Log::Error("RigidBody on " + Owner().Path() + ": angular velocity must be finite; it stays as it was");
        return;
    }
    _record->body->setAngularVelocity(detail::ToBt(WithoutFrozen(velocity, freezeRotation)));
}

void RigidBody::Stop() {
    if (!_record) return;
    _record->body->setLinearVelocity(btVector3(0, 0, 0));
    _record->body->setAngularVelocity(btVector3(0, 0, 0));
}

void RigidBody::AddImpulse(Vec3 impulse) {
    if (!_record) return;
    if (!Finite(impulse)) {
        Log::Error("RigidBody on " + Owner().Path() + ": impulse must be finite; it is ignored");
        return;
    }
    if (isKinematic) return;  // nothing pushes a kinematic body
    // The velocity change depends on the mass the game set last, not the one of the last step.
    _physics->Simulation().ApplySettings(*_record);
    _record->body->applyCentralImpulse(detail::ToBt(impulse));
}

void RigidBody::AddForce(Vec3 force) {
    if (!_record) return;
    if (!Finite(force)) {
        Log::Error("RigidBody on " + Owner().Path() + ": force must be finite; it is ignored");
        return;
    }
    if (isKinematic) return;
    _physics->Simulation().ApplySettings(*_record);
    // Bullet adds this to the body's force total, which changes the velocity during the next
    // simulation step, whereas an impulse changes it at once.
    _record->body->applyCentralForce(detail::ToBt(force));
}

void RigidBody::Teleport(Vec3 position) { Teleport(position, GetTransform().Rotation()); }

void RigidBody::Teleport(Vec3 position, Quat rotation) {
    if (!Finite(position)) {
        Log::Error("RigidBody on " + Owner().Path() + ": teleport position must be finite; it stays where it is");
        return;
    }
    // The transform is written first and then read back for PlaceBody, so that the simulated body
    // gets the pose the transform really holds.
    Transform& t = GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    if (_record) _physics->Simulation().PlaceBody(*_record, t.Position(), t.Rotation());
}

}  // namespace engine
