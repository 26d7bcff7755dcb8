#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Painter;
class LayoutRect;

enum class CanvasScaleMode {
    // One canvas unit is one screen pixel.
    ConstantPixelSize,
    // The reference resolution is scaled to the screen (see ScaleFactor).
    ScaleWithScreenSize,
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
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);

    // The screen this canvas fits: the world's render system's screen, unless set here (tests).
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
    // What the last fit was made for, so settling rectangles does not redo it every time.
    struct Fitted {
        bool valid = false;
        Vec2 screen;
        float scale = 0;
        unsigned version = 0;
    } _fitted;
};

}  // namespace engine
