#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace detail {
class BulletScene;
struct BodyRecord;
}  // namespace detail

// Axes held still by a body, in world axes.
struct FreezeAxes {
    bool x = false, y = false, z = false;
    bool operator==(const FreezeAxes&) const = default;
};

// Makes its object move under physics, together with the colliders on the same object. A dynamic
// body writes its pose to the transform after every step; setting the transform (or Teleport)
// moves the body there. A kinematic body is moved only by its transform and pushes dynamic bodies
// out of its way. Moving a parent object does not carry a dynamic body along. Changes to the
// fields take effect at the next physics step.
class RigidBody : public Component {
public:
    ~RigidBody() override;

    float mass = 1.0f;
    // Every step slows the body by the factor 1 / (1 + damping x step length).
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    FreezeAxes freezePosition;
    FreezeAxes freezeRotation;
    // Radius of the sphere swept along the body's path each step, so a fast body (a shot ball)
    // cannot pass through a thin collider between two steps; 0 turns the sweep off.
    float continuousRadius = 0.0f;

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    // Both velocities to zero.
    void Stop();

    // An instant change of momentum, like a kick: the velocity changes by impulse / mass at once.
    void AddImpulse(Vec3 impulse);
    // A push spread over the next physics step; forces add up until that step.
    void AddForce(Vec3 force);

    // Puts object and body at the new place at once, keeping the velocities.
    void Teleport(Vec3 position);
    void Teleport(Vec3 position, Quat rotation);

protected:
    void OnAttached() override;

private:
    friend class detail::BulletScene;
    PhysicsWorld* _physics = nullptr;
    detail::BodyRecord* _record = nullptr;
};

}  // namespace engine
