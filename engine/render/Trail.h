#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"

namespace engine {

struct TrailPoint {
    Vec3 position;
    double time = 0;  // game time when recorded
};

// A ribbon along where its object has been over the last `time` seconds of game time, from
// `color` at the object to `endColor` at the tail.
class Trail : public Renderer {
public:
    float time = 0.5f;              // seconds a point stays
    float width = 0.3f;             // world units across, at the object
    float endWidth = 0.3f;          // at the tail
    float minVertexDistance = 0.05f;  // how far the object moves before a point is added
    Color color = Color::White();
    Color endColor = {1, 1, 1, 0};
    std::shared_ptr<const Picture> picture;  // stretched along the ribbon, u from head to tail
    // Off: no new points; the old ones still fade out.
    bool emitting = true;

    void Clear();
    // Recorded points, oldest first, plus the object's own position as the head.
    std::vector<TrailPoint> Points() const;
    int PointCount() const { return static_cast<int>(Points().size()); }
    // World length of the ribbon, head included.
    float Length() const;

    BoundingBox Bounds() const override;
    void Paint(Painter& painter, const CameraView& view) override;

protected:
    void OnEnabled() override;
    void OnAfterFrame() override;

private:
    double Now() const;
    void DropExpired(double now);
    std::deque<TrailPoint> _points;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace engine
