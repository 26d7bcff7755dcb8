#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tromlet {

// Moves an object between two marker objects at a steady speed, following the markers if they move.
class TransformMover : public engine::Component {
public:
    // The object to move; its own object when unset.
    engine::Ref<engine::SceneObject> Object;
    engine::Ref<engine::SceneObject> Source;
    engine::Ref<engine::SceneObject> Target;
    // World units per second.
    float Speed = 1;

    void MoveToTarget();
    void MoveToSource();
    void ResetToSource();
    void ResetToTarget();
    bool IsMoving() const { return _isMove; }

protected:
    void OnFrame() override;

private:
    engine::Transform& Moved() const;
    void JumpTo(const engine::Ref<engine::SceneObject>& marker);

    bool _isMove = false;
    bool _isBackward = false;
};

}  // namespace Tromlet
