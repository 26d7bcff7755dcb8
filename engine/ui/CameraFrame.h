#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class LayoutRect;

// Makes the camera on this object draw into a UI rectangle: before each frame is drawn the
// camera's viewport is set to the rectangle's place on the screen, so world objects seen by it
// show inside a panel at any screen size. Put the panel's canvas in the camera space of a camera
// of lower depth and give this camera clearBackground = false: the panel is drawn first and the
// framed world lands over it, under the screen overlays (popups). An inactive or empty rectangle
// leaves the camera with an empty viewport, which draws nothing.
class CameraFrame : public Component {
public:
    Ref<LayoutRect> frame;

    // Sets the viewport now (also what the after-frame call does).
    void Follow();

protected:
    void OnAfterFrame() override { Follow(); }
};

}  // namespace engine
