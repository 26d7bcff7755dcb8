/*
 * Records where an object has been and draws the path as a ribbon of triangles. OnAfterFrame keeps
 * _points oldest first, dropping at the front and adding at the back. Points copies them and adds
 * the live position as the head without storing it; Length, Bounds and Paint work on that copy.
 */
#include "engine/render/Trail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

double Trail::Now() const { return GetWorld().GetTime().GameTime(); }

void Trail::Clear() { _points.clear(); }

// Shown again after being hidden, the object may have been put somewhere else: start afresh
// rather than draw a streak across the pitch.
void Trail::OnEnabled() { Clear(); }

void Trail::DropExpired(double now) {
    while (!_points.empty() && now - _points.front().time > time) _points.pop_front();
}

void Trail::OnAfterFrame() {
    double now = Now();
    // Expiry comes before the emitting test, so a stopped trail goes on losing its old points.
    DropExpired(now);
    if (!emitting) return;
    Vec3 here = GetTransform().Position();
    if (_points.empty() || Distance(_points.back().position, here) >= minVertexDistance) _points.push_back({here, now});
}

std::vector<TrailPoint> Trail::Points() const {
    std::vector<TrailPoint> points(_points.begin(), _points.end());
    if (emitting) {
        Vec3 here = GetTransform().Position();
        // The small distance keeps a point recorded at this very spot from being doubled by the
        // head.
        if (points.empty() || Distance(points.back().position, here) > 1e-5f) points.push_back({here, Now()});
    }
    return points;
}

float Trail::Length() const {
    std::vector<TrailPoint> points = Points();
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += Distance(points[i - 1].position, points[i].position);
    return length;
}

BoundingBox Trail::Bounds() const {
    std::vector<TrailPoint> points = Points();
    if (points.empty()) return {GetTransform().Position(), {}};
    BoundingBox box{points[0].position, {}};
    for (const TrailPoint& p : points) box.Encapsulate(p.position);
    float w = std::max(width, endWidth);
    box.size += Vec3{w, 0, w};
    return box;
}

void Trail::Paint(Painter& painter, const CameraView& view) {
    std::vector<TrailPoint> points = Points();
    if (points.size() < 2) return;
    double now = Now();
    // Head first, so u runs from the object to the tail.
    std::reverse(points.begin(), points.end());
    std::vector<Vec2> screen(points.size());
    for (size_t i = 0; i < points.size(); ++i) screen[i] = view.Project(points[i].position);
    float total = 0;
    for (size_t i = 1; i < screen.size(); ++i) total += (screen[i] - screen[i - 1]).Length();
    // Points that all project to one spot give no length, and u below divides by it.
    if (total <= 0) return;

    _vertices.clear();
    _indices.clear();
    Vec2 normal{1, 0};
    float along = 0;
    for (size_t i = 0; i < screen.size(); ++i) {
        if (i > 0) along += (screen[i] - screen[i - 1]).Length();
        // Inner points take the direction between both neighbours, which smooths the joints; the
        // two ends use the one neighbour they have.
        Vec2 tangent = screen[std::min(i + 1, screen.size() - 1)] - screen[i > 0 ? i - 1 : 0];
        float length = tangent.Length();
        if (length > 1e-4f) normal = Vec2{-tangent.y, tangent.x} / length;  // keeps the last one on a standstill
        // With time 0.5, a point 0.2 seconds old has age 0.4, so widths of 0.3 and 0.1 blend to
        // 0.22. A time of zero or less counts as fully aged and avoids the division.
        float age = time > 0 ? Clamp01(static_cast<float>((now - points[i].time) / time)) : 1.0f;
        float half = Lerp(width, endWidth, age) * view.pixelsPerUnit * 0.5f;
        Color c = Mix(color, endColor, age);
        float u = along / total;
        _vertices.push_back({screen[i] + normal * half, c, {u, 1}});
        _vertices.push_back({screen[i] - normal * half, c, {u, 0}});
        if (i > 0) {
            int a = static_cast<int>(2 * i - 2);
            // Each point adds two vertices, so the first segment has a = 0 and the triangles 0 1 3
            // and 0 3 2.
            for (int k : {a, a + 1, a + 3, a, a + 3, a + 2}) _indices.push_back(k);
        }
    }
    const Picture* skin = picture && !picture->Empty() ? picture.get() : nullptr;
    painter.DrawTriangles(_vertices, _indices, skin);
}

}  // namespace engine
