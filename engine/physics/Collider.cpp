/*
 * Registers a collider with its world's physics when it is attached, and unregisters it on
 * destruction if _physics is set.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void Collider::OnAttached() { PhysicsOf(GetWorld()).Register(*this); }

Collider::~Collider() {
    if (_physics) _physics->Unregister(*this);
}

RigidBody* Collider::AttachedBody() const { return Owner().Get<RigidBody>(); }

}  // namespace engine
