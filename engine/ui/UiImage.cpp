/*
 * Draws a sprite, or a plain tinted rectangle when there is none, as a whole, in nine parts or
 * partly filled. Paint settles the tint and the area, leaves early if either would show nothing,
 * and hands over to the method for the image type. Those cut the area into rectangles or
 * triangles, while SubUv maps fractions of the sprite to picture coordinates, so both are cut
 * alike.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

void UiImage::SetNativeSize() {
    if (!sprite.Valid()) return;
    Rect().SetSize(sprite.Rect().Size());
}

RectF UiImage::DrawArea() const {
    RectF area = Rect().Rect();
    if (!preserveAspect || type == ImageType::Sliced || !sprite.Valid()) return area;
    Vec2 native = sprite.Rect().Size();
    if (area.width <= 0 || area.height <= 0 || native.x <= 0 || native.y <= 0) return area;
    float aspect = native.x / native.y;
    Vec2 pivot = Rect().Pivot();
    // A square sprite in a 200 by 100 area: 2 > 1, so the width becomes 100, and the spare 100 is
    // split by the pivot, 50 on the left for a pivot of 0.5.
    if (area.width / area.height > aspect) {
        float w = area.height * aspect;
        area.x += (area.width - w) * pivot.x;
        area.width = w;
    } else {
        float h = area.width / aspect;
        area.y += (area.height - h) * pivot.y;
        area.height = h;
    }
    return area;
}

RectF UiImage::SubUv(float u0, float v0, float u1, float v1) const {
    RectF uv = sprite.Valid() ? sprite.Uv() : RectF{0, 0, 1, 1};
    return {uv.x + u0 * uv.width, uv.y + v0 * uv.height, (u1 - u0) * uv.width, (v1 - v0) * uv.height};
}

void UiImage::Paint(Painter& painter, float groupAlpha) {
    Color tint = DrawColor(groupAlpha);
    if (tint.a <= 0) return;
    RectF area = DrawArea();
    if (area.width <= 0 || area.height <= 0) return;
    const Picture* picture = sprite.Valid() ? sprite.GetPicture().get() : nullptr;
    switch (type) {
    case ImageType::Simple: PaintLocalRect(painter, area, tint, picture, SubUv(0, 0, 1, 1)); break;
    case ImageType::Sliced: PaintSliced(painter, area, tint); break;
    case ImageType::Filled: PaintFilled(painter, area, tint); break;
    }
}

void UiImage::PaintSliced(Painter& painter, const RectF& area, Color tint) const {
    const Picture* picture = sprite.Valid() ? sprite.GetPicture().get() : nullptr;
    SpriteBorder b = sprite.Border();
    Vec2 size = sprite.Valid() ? sprite.Rect().Size() : Vec2{1, 1};
    if (!picture || (b.left == 0 && b.right == 0 && b.top == 0 && b.bottom == 0)) {
        PaintLocalRect(painter, area, tint, picture, SubUv(0, 0, 1, 1));
        return;
    }
    // Borders wider than the rectangle shrink together, so the corners still meet.
    float sx = b.left + b.right > area.width ? area.width / (b.left + b.right) : 1;
    float sy = b.bottom + b.top > area.height ? area.height / (b.bottom + b.top) : 1;
    // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each; both inner edges then meet at
    // 20 and the middle column has no width left.
    float xs[4] = {area.x, area.x + b.left * sx, area.XMax() - b.right * sx, area.XMax()};
    float ys[4] = {area.y, area.y + b.bottom * sy, area.YMax() - b.top * sy, area.YMax()};
    // Taken from the unscaled borders, so a shrunken corner still shows its whole part of the
    // sprite.
    float us[4] = {0, b.left / size.x, 1 - b.right / size.x, 1};
    float vs[4] = {0, b.bottom / size.y, 1 - b.top / size.y, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            RectF cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (cell.width <= 0 || cell.height <= 0) continue;
            PaintLocalRect(painter, cell, tint, picture, SubUv(us[col], vs[row], us[col + 1], vs[row + 1]));
        }
}

void UiImage::PaintFilled(Painter& painter, const RectF& area, Color tint) const {
    const Picture* picture = sprite.Valid() ? sprite.GetPicture().get() : nullptr;
    float f = _fillAmount;
    if (f <= 0) return;
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        // The picture is cut, not squeezed: a quarter from the right is drawn with u from 0.75 to
        // 1.
        float w = area.width * f;
        bool fromRight = fillOrigin == 1;
        RectF part{fromRight ? area.XMax() - w : area.x, area.y, w, area.height};
        PaintLocalRect(painter, part, tint, picture, fromRight ? SubUv(1 - f, 0, 1, 1) : SubUv(0, 0, f, 1));
        break;
    }
    case FillMethod::Vertical: {
        float h = area.height * f;
        bool fromTop = fillOrigin == 1;
        RectF part{area.x, fromTop ? area.YMax() - h : area.y, area.width, h};
        PaintLocalRect(painter, part, tint, picture, fromTop ? SubUv(0, 1 - f, 1, 1) : SubUv(0, 0, 1, f));
        break;
    }
    case FillMethod::Radial360: PaintRadial(painter, area, tint); break;
    }
}

// A fan of triangles from the centre over the swept part of the rectangle, with a corner of the
// rectangle wherever the sweep passes one.
void UiImage::PaintRadial(Painter& painter, const RectF& area, Color tint) const {
    const Picture* picture = sprite.Valid() ? sprite.GetPicture().get() : nullptr;
    // Start angles in degrees, counter-clockwise from the right with y up, indexed by fillOrigin;
    // other values are clamped to this range.
    constexpr float kStart[4] = {-90, 0, 90, 180};
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float sweep = _fillAmount * 360;
    float sign = fillClockwise ? -1.0f : 1.0f;
    Vec2 c = area.Center();
    float hw = area.width * 0.5f, hh = area.height * 0.5f;

    // Distances in degrees along the sweep at which the outline bends: its start, the corners
    // passed, its end.
    std::vector<float> along{0};
    for (Vec2 corner : {Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}, Vec2{hw, -hh}}) {
        float a = std::atan2(corner.y, corner.x) * kRadToDeg;
        // Adding 720 keeps fmod's argument positive. Clockwise from the top (90) in a square, the
        // corner at 45 lies 45 along and the one at 135 lies 315 along.
        float d = std::fmod((a - start) * sign + 720.0f, 360.0f);
        if (d > 0 && d < sweep) along.push_back(d);
    }
    std::sort(along.begin(), along.end());
    // Larger than each entry, since only corners short of the sweep were kept, so the order holds
    // without sorting again.
    along.push_back(sweep);

    auto boundary = [&](float d) {
        float angle = (start + sign * d) * kDegToRad;
        float dx = std::cos(angle), dy = std::sin(angle);
        // The ray leaves the rectangle at the nearer of its two edge distances. A ray almost
        // parallel to an axis gets a huge distance for the edges it hardly approaches, which
        // avoids dividing by zero.
        float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f);
        return Vec2{c.x + dx * t, c.y + dy * t};
    };
    RectF uv = SubUv(0, 0, 1, 1);
    const LayoutRect& rect = Rect();
    auto vertex = [&](Vec2 local) {
        // Paint has already returned for an area without width or height, so neither divisor is
        // zero.
        float u = (local.x - area.x) / area.width, v = (local.y - area.y) / area.height;
        return Vertex{rect.LocalToScreen(local), tint, {uv.x + u * uv.width, uv.y + v * uv.height}};
    };
    std::vector<Vertex> triangles;
    // A quarter sweep from the top of a square has the stops 0, 45 and 90, giving two triangles.
    for (size_t i = 0; i + 1 < along.size(); ++i) {
        triangles.push_back(vertex(c));
        triangles.push_back(vertex(boundary(along[i])));
        triangles.push_back(vertex(boundary(along[i + 1])));
    }
    painter.DrawTriangles(triangles, {}, picture);
}

}  // namespace engine
