/*
 * Pushes the object along a fixed axis on each physics step while the start flag is set.
 */
#include "game/widgets/ForwardInfinite.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/widgets/MoveTowards.h"

namespace Tromlet {

namespace {
engine::Vec3 AxisOf(ForwardInfinite::Direction direction) {
    switch (direction) {
        case ForwardInfinite::Direction::Right:
            return engine::Vec3::Right();
        case ForwardInfinite::Direction::Up:
            return engine::Vec3::Up();
        case ForwardInfinite::Direction::Forward:
            break;
    }
    return engine::Vec3::Forward();
}
}  // namespace

// Axis and sign are read once here, so changing Move or IsBackward afterwards does nothing, while
// Speed is read on every step.
void ForwardInfinite::OnCreate() {
    _multi = IsBackward ? -1.0f : 1.0f;
    _baseVector = AxisOf(Move);
    if (!UseStart) _isStart = true;
}

void ForwardInfinite::OnPhysicsStep() {
    if (!_isStart) return;
    engine::Transform& t = GetTransform();
    engine::Vec3 position = t.Position();
    // The target is always one unit ahead, so it is never reached for good; Speed 100 with a 0.02
    // second step asks for 2 units and moves 1.
    _nextPosition = position + _baseVector * _multi;
    t.SetPosition(MoveTowards(position, _nextPosition, Speed * GetWorld().GetTime().DeltaTime()));
}

}  // namespace Tromlet
