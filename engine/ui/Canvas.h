#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Painter;
class LayoutRect;

enum class CanvasScaleMode {
    // One canvas unit is one screen pixel.
    ConstantPixelSize,
    // The reference resolution is scaled to the screen (see ScaleFactor).
    ScaleWithScreenSize,
    // The reference resolution is scaled to fit inside the screen whole (the smaller of the width
    // and height ratios); the canvas grows along the other axis, so a portrait layout keeps every
    // element on a landscape or 4:3 screen, with room to spare at the sides.
    FitReference,
};

enum class CanvasRenderMode {
    // Drawn over everything the cameras drew, covering the whole screen.
    ScreenOverlay,
    // Drawn by its world camera right after that camera's renderers and covering its viewport,
    // so world effects seen by later cameras land over it, and WorldToCanvas places interface
    // elements over points of the pitch.
    CameraSpace,
};

// The root of a tree of UI objects, drawn over the world as a screen overlay.
//
// The canvas places its own object so that UI world units are screen pixels: its rectangle covers
// the screen, pivot at the screen's centre, scaled by the scale factor. With ScaleWithScreenSize
// the factor blends the width ratio and the height ratio to the reference resolution
// logarithmically by matchWidthOrHeight (0: width only, 1: height only, 0.5: the geometric mean),
// so a 540 x 960 screen gives 0.5 for the 1080 x 1920 reference whatever the blend. The canvas's
// rectangle is the screen size divided by the factor, in reference pixels.
//
// Canvases draw in ascending sortOrder, equal orders in hierarchy order; within a canvas, children
// draw after (over) their parent and later siblings over earlier ones. A canvas inside another
// canvas is laid out and drawn as part of the outer one.
class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::FitReference;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;

    CanvasRenderMode RenderMode() const { return _worldCamera ? CanvasRenderMode::CameraSpace : CanvasRenderMode::ScreenOverlay; }
    // Puts the canvas in camera space with that camera; nullptr makes it a screen overlay again.
    // A camera-space canvas whose camera is gone draws nothing.
    void SetWorldCamera(Camera* camera);
    Camera* WorldCamera() const { return _worldCamera.Get(); }
    // Where a world point shows in this canvas, in canvas units from the canvas's centre (what a
    // centre-anchored rectangle's anchored position takes), as the canvas's camera sees it (the
    // main camera for a screen overlay). Zero when no camera is there.
    Vec2 WorldToCanvas(Vec3 world) const;

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);

    // The screen this canvas fits: the world's render system's screen, unless set here (tests);
    // for a camera-space canvas, its camera's viewport.
    Vec2 ScreenSize() const;
    void SetScreenSize(std::optional<Vec2> size) { _screenSize = size; }
    float ScaleFactor() const;

    // Outermost canvas of its tree: only these are drawn and hit-tested as canvases.
    bool IsRoot() const;

    // Paints the tree (what RenderSystem's overlay calls).
    void Paint(Painter& painter);

    // Places the canvas object over the screen; LayoutRect calls it while settling.
    void Fit();

protected:
    void OnAttached() override;
    // Also on the first frame, for a render system added after the canvas.
    void OnFirstFrame() override { Register(); }
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Register();
    void Unregister();
    int _sortOrder = 0;
    std::optional<Vec2> _screenSize;
    int _overlayId = 0;
    Ref<Camera> _worldCamera;
    Vec2 PixelCentre() const;
    // What the last fit was made for, so settling rectangles does not redo it every time.
    struct Fitted {
        bool valid = false;
        Vec2 screen;
        Vec2 centre;
        float scale = 0;
        unsigned version = 0;
    } _fitted;
};

}  // namespace engine
