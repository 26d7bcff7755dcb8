#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Keeps a UI element over a point of the world: after every frame its rectangle's anchored
// position becomes where target (plus offset, in world units) shows in the element's canvas.
// The rectangle should be anchored at its parent's centre, and its parent should cover the
// canvas (the canvas itself, or a stretched rectangle).
class WorldPin : public Component {
public:
    Ref<SceneObject> target;
    Vec3 offset;

    // Moves the element now, as the after-frame call does.
    void Place();

protected:
    void OnAfterFrame() override { Place(); }
};

}  // namespace engine
