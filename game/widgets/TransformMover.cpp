/*
 * Moves an object towards one of two markers, a step per frame. The public calls only set flags or
 * jump; OnFrame does the gradual movement.
 */
#include "game/widgets/TransformMover.h"

#include "engine/core/World.h"
#include "engine/core/Math.h"

namespace Tromlet {

engine::Transform& TransformMover::Moved() const { return Object ? Object->GetTransform() : GetTransform(); }

void TransformMover::MoveToTarget() {
    _isMove = true;
    _isBackward = false;
}

void TransformMover::MoveToSource() {
    _isMove = true;
    _isBackward = true;
}

void TransformMover::ResetToSource() { JumpTo(Source); }

void TransformMover::ResetToTarget() { JumpTo(Target); }

void TransformMover::JumpTo(const engine::Ref<engine::SceneObject>& marker) {
    // Ends any move under way, even with no marker; otherwise OnFrame would pull the object off
    // again.
    _isMove = false;
    if (marker) Moved().SetPosition(marker->GetTransform().Position());
}

void TransformMover::OnFrame() {
    if (!_isMove) return;
    const engine::Ref<engine::SceneObject>& marker = _isBackward ? Source : Target;
    if (!marker) {
        _isMove = false;
        return;
    }
    engine::Transform& t = Moved();
    // Read anew each frame, so a marker that moves is still followed.
    engine::Vec3 destination = marker->GetTransform().Position();
    engine::Vec3 position = t.Position();
    // Tested before stepping, so IsMoving stays true until the frame after the object gets there.
    if (engine::Arrived(position, destination)) {
        t.SetPosition(destination);
        _isMove = false;
        return;
    }
    t.SetPosition(engine::MoveTowards(position, destination, GetWorld().GetTime().DeltaTime() * Speed));
}

}  // namespace Tromlet
