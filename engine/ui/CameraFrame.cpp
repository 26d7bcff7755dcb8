/*
 * Turns a UI rectangle's place on the screen into the viewport of the camera on the same object.
 */
#include "engine/ui/CameraFrame.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

void CameraFrame::Follow() {
    Camera* camera = Owner().Get<Camera>();
    if (!camera) return;
    LayoutRect* rect = frame.Get();
    Vec2 screen = RenderSystem::ScreenOf(GetWorld()).Size();
    if (!rect || !rect->Owner().ActiveInHierarchy() || screen.x <= 0 || screen.y <= 0) {
        camera->viewport = {0, 0, 0, 0};
        return;
    }
    RectF r = rect->ScreenRect();
    // Viewports are fractions of the screen: 270 pixels of a 540-pixel width give 0.5. The size
    // test above rules out a division by zero.
    camera->viewport = {r.x / screen.x, r.y / screen.y, r.width / screen.x, r.height / screen.y};
}

}  // namespace engine
