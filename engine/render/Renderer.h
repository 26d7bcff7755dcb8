#pragma once
#include "engine/core/Component.h"
#include "engine/render/BoundingBox.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"

namespace engine {

// Anything the cameras draw. Renderers draw in ascending sortingOrder; within one order the
// higher object (world y, towards the viewer) lands on top, then the later one in the scene.
class Renderer : public Component {
public:
    int sortingOrder = 0;

    // The world box covered by what is drawn.
    virtual BoundingBox Bounds() const = 0;
    virtual void Paint(Painter& painter, const CameraView& view) = 0;
};

}  // namespace engine
