#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RectF.h"

namespace engine {

class Canvas;
class Graphic;
class RectMask;
class CutoutMask;
class UiGroup;

// The rectangle of a UI object inside its parent's rectangle.
//
// The model: anchors are fractions of the parent's rectangle; the pivot is a fraction of this
// rectangle's own size; the anchored position is the pivot's offset from the anchor point (the
// anchors' spot blended by the pivot), and the size delta is what the size adds to the span of the
// anchors (with coinciding anchors it is the width and height). All in the parent's local units.
// The object's transform holds the result: its local position is the pivot relative to the
// parent's pivot, so scale and rotation of the transform apply around the pivot. A screen canvas
// places its root so that UI world units are screen pixels (origin bottom left, y up); inside the
// canvas one local unit is one pixel of the canvas's reference resolution.
//
// The placement settles lazily: every query first brings this rectangle (and its parents) up to
// date. Moving the transform directly (a tween) moves the anchored position with it, and
// re-parenting with SceneObject::SetParent(parent, true) keeps the on-screen placement.
class LayoutRect : public Component {
public:
    Vec2 AnchorMin() const { Settle(); return _anchorMin; }
    Vec2 AnchorMax() const { Settle(); return _anchorMax; }
    Vec2 Pivot() const { Settle(); return _pivot; }
    Vec2 AnchoredPosition() const { Settle(); return _anchoredPosition; }
    Vec2 SizeDelta() const { Settle(); return _sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);

    // The edges' offsets from the anchors: lower-left corner and upper-right corner.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Stretches over the whole parent (anchors 0 and 1, no offsets).
    void Stretch();

    // Width and height in local units; setting them keeps the anchors and the pivot's place.
    Vec2 Size() const { return Rect().Size(); }
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    void SetSize(Vec2 size);
    void SetWidth(float width);
    void SetHeight(float height);

    // The rectangle in this object's local space: its origin is the pivot.
    RectF Rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    // The bounding box of the world corners on the screen.
    RectF ScreenRect() const;

    Vec3 LocalToWorld(Vec2 local) const;
    Vec2 WorldToLocal(Vec3 world) const;
    Vec2 LocalToScreen(Vec2 local) const;
    // Empty when the object is scaled to nothing, so no screen point maps back.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // Moves the object under another, keeping where it shows on the screen (recomputing the
    // anchored position and size delta for the new parent), or keeping its layout values.
    void SetParent(SceneObject* parent, bool keepScreenPlacement = true);

    LayoutRect* ParentRect() const;
    // The outermost canvas above (or on) this object; nullptr outside any canvas.
    Canvas* RootCanvas() const;

    // Brings the transform in line with the layout values (and the values in line with a transform
    // moved from outside). Every query does it; the drawing pass calls it too.
    void Settle() const;

    // The UI components on this object, looked up again only after one is added or destroyed
    // (graphics, groups and masks say so when they are added).
    struct Parts {
        std::vector<Graphic*> graphics;
        std::vector<UiGroup*> groups;
        RectMask* mask = nullptr;
        CutoutMask* cutout = nullptr;
    };
    const Parts& UiParts() const;
    void ForgetParts() { _partsKnown = false; }

protected:
    void OnAttached() override;

private:
    friend class Canvas;
    friend class LayoutPass;
    struct Settled {
        bool done = false;
        unsigned version = 0;
        Ref<LayoutRect> parent;
        RectF parentRect;
        Vec2 size;
        // The layout pass in which this was last settled; 0: none.
        unsigned pass = 0;
    };
    RectF ParentRectUnsettled(const LayoutRect* parent) const;
    Canvas* OwnCanvas() const;
    Vec2 AnchorPoint(const RectF& parentRect) const;
    Vec2 SizeIn(const RectF& parentRect) const;
    void Changed();

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    mutable Vec2 _anchoredPosition;
    mutable Vec2 _sizeDelta{100.0f, 100.0f};
    mutable Settled _settled;
    // Looking components up is costly, and settling happens on every query: keep what was found.
    mutable const SceneObject* _parentObject = nullptr;
    mutable Ref<LayoutRect> _parentRect;
    mutable bool _parentKnown = false;
    mutable Ref<Canvas> _canvas;
    mutable bool _canvasKnown = false;
    mutable Parts _parts;
    mutable std::vector<Ref<Component>> _partRefs;
    mutable bool _partsKnown = false;

    static unsigned s_pass;
    static unsigned s_lastPass;
};

// While one lives, each rectangle settles at most once: for a walk over a whole tree that queries
// every rectangle, parents first, and changes none of them.
class LayoutPass {
public:
    LayoutPass();
    ~LayoutPass();
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

private:
    unsigned _outer;
};

}  // namespace engine
