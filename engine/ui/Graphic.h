#pragma once
#include "engine/core/Alpha.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RectF.h"

namespace engine {

class LayoutRect;
class Painter;
class Picture;

// Something a canvas draws on its object's rectangle: images, raw images, labels. Its colour's
// alpha is its opacity; the groups above multiply into it when it is drawn.
class Graphic : public Component, public AlphaTarget {
public:
    Color color = Color::White();
    // Whether the pointer can hit it. A hit graphic hides what lies under it from clicks; its
    // opacity does not matter (a fully transparent overlay still catches the pointer).
    bool raycastTarget = true;

    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = Clamp01(alpha); }

    // A colour the controls multiply in for their state (pressed, disabled), apart from `color`
    // so that fades and state tints do not overwrite each other.
    Color StateTint() const { return _stateTint; }
    void SetStateTint(Color tint) { _stateTint = tint; }

    LayoutRect& Rect() const;

    // The colour it is drawn with: colour times state tint, alpha times the groups' alpha.
    Color DrawColor(float groupAlpha) const;

    virtual void Paint(Painter& painter, float groupAlpha) = 0;
    // Whether a screen point lands on it; the rectangle unless a graphic knows better.
    virtual bool HitTest(Vec2 screenPoint) const;

protected:
    void OnAttached() override;
    // Paints a rectangle of local space: a plain colour without a picture, else the picture's uv
    // part. Turned or mirrored objects are drawn as a quad.
    void PaintLocalRect(Painter& painter, const RectF& local, Color tint, const Picture* picture = nullptr,
                        RectF uv = {0, 0, 1, 1}) const;

private:
    Color _stateTint = Color::White();
    mutable Ref<LayoutRect> _rect;
};

}  // namespace engine
