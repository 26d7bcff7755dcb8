/*
 * Maps between screen pixels and the world's x–z plane for a camera, and picks the main camera.
 * View gathers position, viewport and scale into a CameraView, and both point conversions go
 * through it, so they stay inverse to each other.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

RectF CameraView::WorldArea() const {
    Vec2 half = pixelRect.Size() * (0.5f / pixelsPerUnit);
    return {position.x - half.x, position.z - half.y, half.x * 2, half.y * 2};
}

Screen Camera::GetScreen() const { return RenderSystem::ScreenOf(GetWorld()); }

RectF Camera::PixelRect() const {
    Vec2 size = GetScreen().Size();
    return {viewport.x * size.x, viewport.y * size.y, viewport.width * size.x, viewport.height * size.y};
}

float Camera::Aspect() const {
    RectF r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

CameraView Camera::View(const Screen& screen) const {
    Vec2 size = screen.Size();
    CameraView view;
    view.position = GetTransform().Position();
    view.pixelRect = {viewport.x * size.x, viewport.y * size.y, viewport.width * size.x, viewport.height * size.y};
    // A size of zero or less would put the whole world on one pixel; keep it finite.
    float halfHeight = std::max(orthographicSize, 1e-4f);
    // A viewport 600 pixels high at orthographicSize 5 shows 10 units, giving 60 pixels per unit.
    // Both floors keep the scale above zero, since ScreenToWorld and WorldArea divide by it.
    view.pixelsPerUnit = std::max(view.pixelRect.height, 1e-4f) / (2 * halfHeight);
    return view;
}

Vec3 Camera::ScreenToWorld(Vec2 screenPoint, float distance) const {
    CameraView view = View(GetScreen());
    Vec2 c = view.pixelRect.Center();
    return {view.position.x + (screenPoint.x - c.x) / view.pixelsPerUnit, view.position.y - distance,
            view.position.z + (screenPoint.y - c.y) / view.pixelsPerUnit};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    CameraView view = View(GetScreen());
    Vec2 p = view.Project(world);
    return {p.x, p.y, view.position.y - world.y};
}

Camera* Camera::Main(const World& world) {
    std::vector<Camera*> cameras = world.FindAll<Camera>();
    Camera* best = nullptr;
    for (Camera* c : cameras) {
        if (!c->IsActiveAndEnabled()) continue;
        // The first enabled camera marked isMain wins whatever its depth. Without one, the strict
        // comparison below keeps the earlier of two cameras with equal depth.
        if (c->isMain) return c;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

}  // namespace engine
