/*
 * Forwards physics calls and the registration of bodies and colliders to the BulletScene that the
 * constructor makes. Callers reach it through PhysicsOf, while the world drives it through
 * Simulate and SceneUnloading.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/internal/BulletScene.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : _scene(std::make_unique<detail::BulletScene>(*this)) {}

// Defaulted here because the header only declares BulletScene, and the unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const { return _scene->Gravity(); }

void PhysicsWorld::SetGravity(Vec3 gravity) { _scene->SetGravity(gravity); }

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask layers, bool includeTriggers) {
    return _scene->OverlapSphere(center, radius, layers, includeTriggers);
}

std::optional<SweepHit> PhysicsWorld::SphereSweep(Vec3 start, float radius, Vec3 direction, float maxDistance,
                                                  const SceneObject* ignore, LayerMask layers, bool includeTriggers) {
    return _scene->SphereSweep(start, radius, direction, maxDistance, ignore, layers, includeTriggers);
}

void PhysicsWorld::Simulate(World&, float step) { _scene->Step(step); }

void PhysicsWorld::SceneUnloading(World&, engine::Scene& scene) { _scene->Drop(scene); }

void PhysicsWorld::Register(RigidBody& body) { _scene->Add(body); }
void PhysicsWorld::Unregister(RigidBody& body) { _scene->Remove(body); }
void PhysicsWorld::Register(Collider& collider) { _scene->Add(collider); }
void PhysicsWorld::Unregister(Collider& collider) { _scene->Remove(collider); }

// Looks for an existing PhysicsWorld before adding one, so repeated calls for one world share a
// single simulation; the first call changes the world's systems.
PhysicsWorld& PhysicsOf(World& world) {
    if (auto* physics = world.GetSystem<PhysicsWorld>()) return *physics;
    return world.AddSystem<PhysicsWorld>();
}

}  // namespace engine
