/*
 * Holds an object's placement relative to its parent and derives world values on demand. World
 * setters convert to local values and end in the local setters, which count the change. A parent's
 * move therefore shows in a child's world values at once, with nothing to update in the child.
 */
#pragma once
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object, local to its parent, with world conversions.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}

    SceneObject& Owner() const { return *_owner; }
    Transform* Parent() const;

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; Touch(); }
    Quat LocalRotation() const { return _localRotation; }
    // Normalising here keeps repeated Rotate calls from drifting away from unit length.
    void SetLocalRotation(Quat r) { _localRotation = r.Normalized(); Touch(); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; Touch(); }
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
    // Multiplying on the right turns about the object's own axes, whereas Translate moves along
    // world axes.
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(_localRotation * Quat::Euler(eulerDegrees)); }

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    // Grows on every change of this transform; caches elsewhere compare it.
    unsigned Version() const { return _version; }

private:
    // Only this transform's counter grows; a moved parent leaves it unchanged, though the world
    // position differs. A cache of world values has to compare the ancestors' versions too.
    void Touch() { ++_version; }
    SceneObject* _owner;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();
    unsigned _version = 0;
};

}  // namespace engine
