#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RectF.h"
#include "engine/render/Screen.h"

namespace engine {

class World;

// A camera's projection for one frame: world x to screen x, world z to screen y.
struct CameraView {
    Vec3 position;           // the camera's world position
    float pixelsPerUnit = 1;  // screen pixels per world unit
    RectF pixelRect;         // the viewport in screen pixels

    Vec2 Project(Vec3 world) const {
        Vec2 c = pixelRect.Center();
        return {c.x + (world.x - position.x) * pixelsPerUnit, c.y + (world.z - position.z) * pixelsPerUnit};
    }
    // The part of the x–z plane in view, as a rectangle of (x, z).
    RectF WorldArea() const;
};

// An orthographic camera looking straight down onto the pitch (the x–z plane): +x runs to the
// right of the screen, +z up it, and y is height towards the viewer. Its rotation is not used.
class Camera : public Component {
public:
    // Half the visible height of the viewport, in world units.
    float orthographicSize = 5;
    Color backgroundColor = Color::Black();
    // False leaves what earlier cameras drew beneath this one's picture.
    bool clearBackground = true;
    // Cameras draw in ascending depth; the later one lands on top.
    float depth = 0;
    // The part of the screen drawn into, as fractions (0..1) from the bottom-left.
    RectF viewport{0, 0, 1, 1};
    // Objects whose layer bit is set here are drawn.
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Marks the camera that Main() answers.
    bool isMain = false;

    // A screen point (pixels, origin bottom-left) to the world point under it, distance below
    // the camera (world y = camera y - distance).
    Vec3 ScreenToWorld(Vec2 screenPoint, float distance = 0) const;
    // Screen x and y in pixels; z is the distance below the camera.
    Vec3 WorldToScreen(Vec3 world) const;
    RectF PixelRect() const;
    float Aspect() const;
    Screen GetScreen() const;
    CameraView View(const Screen& screen) const;

    // The enabled camera marked isMain, else the active camera of least depth; nullptr if none.
    static Camera* Main(const World& world);
};

}  // namespace engine
