#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class World;
namespace detail {
class BulletScene;
}

// One bit per object layer (0 to 31).
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = ~LayerMask{0};
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0; }

// The 3D simulation of a world's rigid bodies and colliders. Each physics step of the frame loop
// is one simulation step of exactly that length, followed by the trigger and contact calls. The
// same scene with the same input steps to the same result, bit for bit.
// The first collider met by a sphere swept along a line.
struct SweepHit {
    Collider* collider = nullptr;
    Vec3 centre;       // the sphere's centre where it first touches
    Vec3 normal;       // of the surface touched, pointing back at the sphere
    float distance = 0;  // travelled from the start to centre
};

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    // Every collider overlapping the ball, in the order the colliders were made. Colliders on
    // layers outside the mask are left out (kAllLayers also takes objects whose layer lies
    // outside 0 to 31), and so are triggers unless asked for.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask layers = kAllLayers,
                                         bool includeTriggers = true);

    // Sweeps a sphere of radius from start along direction for at most maxDistance and returns
    // the first collider it meets, or nothing. Triggers are left out unless asked for, and so is
    // every collider on the object ignore (the swept body itself). A zero direction meets nothing.
    std::optional<SweepHit> SphereSweep(Vec3 start, float radius, Vec3 direction, float maxDistance,
                                        const SceneObject* ignore = nullptr, LayerMask layers = kAllLayers,
                                        bool includeTriggers = false);

    void Simulate(World& world, float step) override;
    void SceneUnloading(World& world, Scene& scene) override;

private:
    friend class RigidBody;
    friend class Collider;
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    detail::BulletScene& Simulation() { return *_scene; }

    std::unique_ptr<detail::BulletScene> _scene;
};

// The world's physics, added on first use.
PhysicsWorld& PhysicsOf(World& world);

}  // namespace engine
