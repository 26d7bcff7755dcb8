/*
 * Adds a small turn to the object's local rotation every frame.
 */
#include "game/widgets/RotateInfinite.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Tromlet {

namespace {
engine::Vec3 AxisOf(RotateInfinite::Direction direction) {
    switch (direction) {
        case RotateInfinite::Direction::X:
            break;
        case RotateInfinite::Direction::Y:
            return engine::Vec3::Up();
        case RotateInfinite::Direction::Z:
            return engine::Vec3::Forward();
    }
    return engine::Vec3::Right();
}
}  // namespace

// Axis and sign are fixed here; of the settings, only Speed still counts afterwards.
void RotateInfinite::OnCreate() {
    _multi = IsClockWise ? -1.0f : 1.0f;
    _baseVector = AxisOf(Type);
}

void RotateInfinite::OnFrame() {
    // Speed 50, clockwise, over a 0.02 second frame gives -1 degree.
    float degrees = Speed * GetWorld().GetTime().DeltaTime() * _multi;
    engine::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * engine::Quat::AxisAngle(_baseVector, degrees));
}

}  // namespace Tromlet
