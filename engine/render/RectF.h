#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: x, y is its bottom-left corner (screen rectangles are in pixels of the
// logical screen, origin bottom-left, y up). Contains is half-open so that neighbouring pixels
// never both claim a point.
struct RectF {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr RectF() = default;
    constexpr RectF(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    static constexpr RectF FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr bool operator==(const RectF&) const = default;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Empty() const { return width <= 0 || height <= 0; }

    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool Overlaps(const RectF& o) const {
        return x < o.XMax() && o.x < XMax() && y < o.YMax() && o.y < YMax();
    }
    // The common part; a rectangle of zero size at the nearest corner when there is none.
    constexpr RectF Intersection(const RectF& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::max(x0, std::min(XMax(), o.XMax())), y1 = std::max(y0, std::min(YMax(), o.YMax()));
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine
