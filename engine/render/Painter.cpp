/*
 * Filters and checks drawing requests before they reach a backend. The public draw calls drop what
 * is empty, fully transparent or outside the clip, count the rest, and pass it to the Paint hooks
 * that a backend overrides. Clips form a stack whose top is the area in force, and ApplyClip tells
 * the backend of each change. BeginFrame must come first in a frame, as it sets the screen size
 * that serves as the clip when the stack is empty.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Needs at least one vertex, since the first one seeds both corners.
RectF BoundsOf(std::span<const Vertex> vertices) {
    Vec2 lo = vertices[0].position, hi = lo;
    for (const Vertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return RectF::FromMinMax(lo, hi);
}

// The box round dst turned about its pivot, for clip tests.
RectF RotatedBounds(const RectF& dst, float rotationDeg, Vec2 pivot) {
    if (rotationDeg == 0) return dst;
    Vec2 p{dst.x + pivot.x * dst.width, dst.y + pivot.y * dst.height};
    float c = std::cos(rotationDeg * kDegToRad), s = std::sin(rotationDeg * kDegToRad);
    // Turning the corners and boxing them keeps a rotated picture from being culled by its
    // unrotated shape. A 100 x 20 rectangle at the origin, turned 90 degrees about its middle (50,
    // 10), spans x 40 to 60 and y -40 to 60.
    Vec2 corners[4] = {dst.Min(), {dst.XMax(), dst.y}, dst.Max(), {dst.x, dst.YMax()}};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 q : corners) {
        Vec2 d = q - p;
        Vec2 r{p.x + d.x * c - d.y * s, p.y + d.x * s + d.y * c};
        lo = {std::min(lo.x, r.x), std::min(lo.y, r.y)};
        hi = {std::max(hi.x, r.x), std::max(hi.y, r.y)};
    }
    return RectF::FromMinMax(lo, hi);
}

}  // namespace

void Painter::BeginFrame(Vec2 screenSize) {
    _screenSize = screenSize;
    // Clips left over from an unbalanced frame must not carry into the next one.
    _clips.clear();
    _drawCalls = 0;
    ApplyClip(nullptr);
}

bool Painter::Clipped(const RectF& bounds) const {
    RectF clip = Clip();
    // A zero-width line of vertices still touches pixels, so test with the closed box.
    return clip.Empty() || bounds.x > clip.XMax() || bounds.XMax() < clip.x || bounds.y > clip.YMax() ||
           bounds.YMax() < clip.y;
}

void Painter::FillRect(const RectF& rect, Color color) {
    if (rect.Empty() || color.a <= 0 || Clipped(rect)) return;
    ++_drawCalls;
    PaintRect(rect, color);
}

void Painter::DrawPicture(const Picture& picture, const RectF& dst, Color tint, const RectF& srcUv, float rotationDeg,
                          Vec2 pivot) {
    // The source size is only tested against zero, so a negative width or height is passed on to
    // the backend.
    if (picture.Empty() || dst.Empty() || tint.a <= 0 || srcUv.width == 0 || srcUv.height == 0) return;
    if (Clipped(RotatedBounds(dst, rotationDeg, pivot))) return;
    ++_drawCalls;
    PaintPicture(picture, dst, tint, srcUv, rotationDeg, pivot);
}

void Painter::DrawSprite(const Sprite& sprite, const RectF& dst, Color tint, float rotationDeg) {
    if (!sprite.Valid()) return;
    DrawPicture(*sprite.GetPicture(), dst, tint, sprite.Uv(), rotationDeg, sprite.Pivot());
}

void Painter::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices, const Picture* picture) {
    size_t corners = indices.empty() ? vertices.size() : indices.size();
    if (corners % 3 != 0) {
        Log::Error("painter: " + std::to_string(corners) + " corners do not make whole triangles; nothing drawn");
        return;
    }
    // Every index is checked before anything is painted, so one bad index drops the whole call and
    // a backend never reads past the vertices.
    for (int i : indices) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            Log::Error("painter: triangle index " + std::to_string(i) + " is outside the " +
                       std::to_string(vertices.size()) + " vertices; nothing drawn");
            return;
        }
    }
    // The test for no corners must come before BoundsOf, which reads the first vertex. The bounds
    // take in all vertices, even those no index uses.
    if (corners == 0 || (picture && picture->Empty()) || Clipped(BoundsOf(vertices))) return;
    ++_drawCalls;
    PaintTriangles(vertices, indices, picture);
}

void Painter::DrawQuad(const std::array<Vertex, 4>& corners, const Picture* picture) {
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must be given
    // in order round the shape.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(corners, kIndices, picture);
}

void Painter::PushClip(const RectF& rect) {
    // A nested clip can only shrink the area: on an 800 x 600 screen, a 200 x 200 clip at (700,
    // 500) leaves 100 x 100. If nothing overlaps, Clipped rejects everything until the matching
    // PopClip.
    RectF clip = Clip().Intersection(rect);
    _clips.push_back(clip);
    // The pointer leads into the vector, which a later push may move, so a backend must not rely
    // on it beyond the next change of clip.
    ApplyClip(&_clips.back());
}

void Painter::PopClip() {
    if (_clips.empty()) {
        Log::Error("painter: PopClip without a matching PushClip");
        return;
    }
    _clips.pop_back();
    // Null means no clip at all, the same state BeginFrame sets.
    ApplyClip(_clips.empty() ? nullptr : &_clips.back());
}

RectF Painter::Clip() const { return _clips.empty() ? RectF{0, 0, _screenSize.x, _screenSize.y} : _clips.back(); }

}  // namespace engine
