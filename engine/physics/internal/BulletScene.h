#pragma once
// Inside the physics module only: the Bullet world behind a PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/Records.h"

namespace engine::detail {

class BulletScene {
public:
    explicit BulletScene(PhysicsWorld& owner);
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    Vec3 Gravity() const { return FromBt(_world->getGravity()); }
    void SetGravity(Vec3 gravity);

    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);

    // Brings Bullet up to date with the components, steps once, writes the poses back and makes
    // the contact calls.
    void Step(float step);
    // Brings Bullet up to date with the components and their transforms.
    void Sync();
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask layers, bool includeTriggers);
    std::optional<SweepHit> SphereSweep(Vec3 start, float radius, Vec3 direction, float maxDistance,
                                        const SceneObject* ignore, LayerMask layers, bool includeTriggers);
    // Takes every collider and body of the scene out without calls.
    void Drop(const Scene& scene);

    // For the body's own operations, which must see its latest settings first.
    void ApplySettings(BodyRecord& record);
    void PlaceBody(BodyRecord& record, Vec3 position, Quat rotation);
    float StepLength() const { return _step; }

private:
    void SyncCollider(ColliderRecord& c);
    void RefreshShape(ColliderRecord& c);
    void Detach(ColliderRecord& c);
    void Attach(ColliderRecord& c);
    void PoseOwnObject(ColliderRecord& c);
    void ApplyMaterial(ColliderRecord& c);
    void SyncBody(BodyRecord& b);
    void RebuildCompound(BodyRecord& b);
    void AddToWorld(BodyRecord& b);
    void RemoveFromWorld(BodyRecord& b);
    void PoseBody(BodyRecord& b);
    void WriteBack();
    void Retire(std::unique_ptr<btCollisionShape> shape);

    PhysicsWorld* _owner;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;

    std::vector<std::unique_ptr<BodyRecord>> _bodies;
    std::vector<std::unique_ptr<ColliderRecord>> _colliders;  // in creation order
    std::vector<std::unique_ptr<btCollisionShape>> _retired;  // freed once Bullet no longer refers to them
    uint64_t _nextColliderId = 1;
    float _step = 0.02f;
    ContactTracker _contacts;
};

}  // namespace engine::detail
