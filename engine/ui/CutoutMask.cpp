#include "engine/ui/CutoutMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Painter.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"

namespace engine {

void CutoutMask::OnAttached() {
    if (LayoutRect* rect = Owner().Get<LayoutRect>()) rect->ForgetParts();
}

const UiImage* CutoutMask::Shape() const { return Owner().Get<UiImage>(); }

RectF CutoutMask::HoleRect() const {
    const LayoutRect* rect = Owner().Get<LayoutRect>();
    if (!rect) return {};
    RectF screen = rect->ScreenRect();
    if (screen.Empty()) return {};
    return screen;
}

bool CutoutMask::InHole(Vec2 screenPoint) const {
    RectF hole = HoleRect();
    if (hole.Empty() || !hole.Contains(screenPoint)) return false;
    const UiImage* shape = Shape();
    if (!shape || !shape->sprite.Valid()) return true;
    const Sprite& sprite = shape->sprite;
    RectF px = sprite.Rect();
    float u = (screenPoint.x - hole.x) / hole.width;
    float v = (screenPoint.y - hole.y) / hole.height;
    int column = static_cast<int>(std::floor(px.x + u * px.width));
    // Sprite rectangles count rows from the picture's bottom; the picture stores the top row first.
    int rowFromBottom = static_cast<int>(std::floor(px.y + v * px.height));
    const Picture& picture = *sprite.GetPicture();
    return picture.PixelAt(column, picture.Height() - 1 - rowFromBottom).a >= 128;
}

const Picture* CutoutMask::Inverse(const Sprite& sprite) const {
    const Picture& source = *sprite.GetPicture();
    RectF px = sprite.Rect();
    if (_inverse && _inverseOf == source.Id() && _inverseVersion == source.Version() && _inverseRect == px)
        return _inverse.get();
    int x0 = static_cast<int>(std::floor(px.x));
    int y0 = static_cast<int>(std::floor(px.y));
    int w = std::max(1, static_cast<int>(std::lround(px.width)));
    int h = std::max(1, static_cast<int>(std::lround(px.height)));
    auto inverse = std::make_shared<Picture>(w, h);
    for (int row = 0; row < h; ++row) {
        // Row 0 of the copy is its top row, the sprite's top row.
        int sourceRow = source.Height() - 1 - (y0 + h - 1 - row);
        for (int column = 0; column < w; ++column) {
            uint8_t a = source.PixelAt(x0 + column, sourceRow).a;
            inverse->SetPixelAt(column, row, Rgba8{255, 255, 255, static_cast<uint8_t>(255 - a)});
        }
    }
    inverse->SetSmooth(source.Smooth());
    _inverse = std::move(inverse);
    _inverseOf = source.Id();
    _inverseVersion = source.Version();
    _inverseRect = px;
    return _inverse.get();
}

void CutoutMask::PaintAround(Painter& painter, const RectF& area, Color tint) const {
    if (area.Empty() || tint.a <= 0) return;
    RectF hole = HoleRect().Intersection(area);
    if (hole.Empty()) {
        painter.FillRect(area, tint);
        return;
    }
    // Below, above, then left and right of the hole.
    RectF parts[4] = {
        {area.x, area.y, area.width, hole.y - area.y},
        {area.x, hole.YMax(), area.width, area.YMax() - hole.YMax()},
        {area.x, hole.y, hole.x - area.x, hole.height},
        {hole.XMax(), hole.y, area.XMax() - hole.XMax(), hole.height},
    };
    for (const RectF& part : parts)
        if (!part.Empty()) painter.FillRect(part, tint);

    const UiImage* shape = Shape();
    if (!shape || !shape->sprite.Valid()) return;
    // Inside the hole's box the layer shows where the shape is clear: the turned-over picture,
    // tinted with the layer's colour, over the part of the box that lies in the area.
    RectF whole = HoleRect();
    RectF uv{(hole.x - whole.x) / whole.width, (hole.y - whole.y) / whole.height, hole.width / whole.width,
             hole.height / whole.height};
    painter.DrawPicture(*Inverse(shape->sprite), hole, tint, uv);
}

}  // namespace engine
