/*
 * Turns a rectangle in an object's local space into screen drawing calls, and supplies the tint
 * and the pointer test that go with it. The conversion to screen space is done by the object's
 * LayoutRect. That rectangle is found or added on attaching and held in _rect, which Rect refills
 * when it is empty.
 */
#include "engine/ui/Graphic.h"

#include <array>

#include "engine/core/SceneObject.h"
#include "engine/render/Painter.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

void Graphic::OnAttached() {
    // Every UI object has a rectangle; a graphic added to a bare object brings one.
    LayoutRect* rect = Owner().Get<LayoutRect>();
    _rect = rect ? rect : &Owner().Add<LayoutRect>();
    // UiParts notices parts that died but not ones that were added, so without this a list already
    // cached would miss the new graphic.
    _rect->ForgetParts();
}

LayoutRect& Graphic::Rect() const {
    if (!_rect) {
        LayoutRect* rect = Owner().Get<LayoutRect>();
        _rect = rect ? rect : &Owner().Add<LayoutRect>();
    }
    return *_rect;
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * _stateTint.r, color.g * _stateTint.g, color.b * _stateTint.b,
            color.a * _stateTint.a * groupAlpha};
}

bool Graphic::HitTest(Vec2 screenPoint) const { return Rect().ContainsScreenPoint(screenPoint); }

void Graphic::PaintLocalRect(Painter& painter, const RectF& local, Color tint, const Picture* picture,
                             RectF uv) const {
    const LayoutRect& rect = Rect();
    Vec2 bl = rect.LocalToScreen(local.Min());
    Vec2 tl = rect.LocalToScreen({local.x, local.YMax()});
    Vec2 tr = rect.LocalToScreen(local.Max());
    Vec2 br = rect.LocalToScreen({local.XMax(), local.y});
    // Mirroring in x puts tr.x left of bl.x, so the test fails and the quad below keeps the
    // corners, and with them the picture, flipped.
    bool upright = bl.x == tl.x && bl.y == br.y && tr.x > bl.x && tr.y > bl.y;
    if (upright) {
        RectF dst = RectF::FromMinMax(bl, tr);
        if (picture) painter.DrawPicture(*picture, dst, tint, uv);
        else painter.FillRect(dst, tint);
        return;
    }
    std::array<Vertex, 4> quad{Vertex{bl, tint, {uv.x, uv.y}}, Vertex{tl, tint, {uv.x, uv.YMax()}},
                               Vertex{tr, tint, {uv.XMax(), uv.YMax()}}, Vertex{br, tint, {uv.XMax(), uv.y}}};
    painter.DrawQuad(quad, picture);
}

}  // namespace engine
