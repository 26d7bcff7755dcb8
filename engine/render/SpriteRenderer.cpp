/*
 * Places a sprite's pixel rectangle in the world and draws it through the camera. Bounds and Paint
 * both start from WorldCorners, so the box and the drawn shape agree, flips included. Paint
 * projects the corners to the screen and then chooses between a plain picture copy and a textured
 * quad.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

std::array<Vec3, 4> SpriteRenderer::WorldCorners() const {
    Vec2 size = sprite.WorldSize(), pivot = sprite.Pivot();
    // With a width of 2 and a pivot of 0.25, left is -0.5 and right is 1.5, which puts the pivot
    // on the object's origin.
    float left = -pivot.x * size.x, right = (1 - pivot.x) * size.x;
    float bottom = -pivot.y * size.y, top = (1 - pivot.y) * size.y;
    // Flipping mirrors about the pivot, as the object's origin stays put.
    float sx = flipX ? -1.0f : 1.0f, sz = flipY ? -1.0f : 1.0f;
    const Transform& t = GetTransform();
    return {t.TransformPoint({left * sx, 0, bottom * sz}), t.TransformPoint({right * sx, 0, bottom * sz}),
            t.TransformPoint({right * sx, 0, top * sz}), t.TransformPoint({left * sx, 0, top * sz})};
}

BoundingBox SpriteRenderer::Bounds() const {
    if (!sprite.Valid()) return {GetTransform().Position(), {}};
    auto corners = WorldCorners();
    BoundingBox box{corners[0], {}};
    for (Vec3 c : corners) box.Encapsulate(c);
    return box;
}

void SpriteRenderer::Paint(Painter& painter, const CameraView& view) {
    if (!sprite.Valid() || color.a <= 0) return;
    auto corners = WorldCorners();
    Vec2 bl = view.Project(corners[0]), br = view.Project(corners[1]);
    Vec2 tr = view.Project(corners[2]), tl = view.Project(corners[3]);
    RectF uv = sprite.Uv();
    const Picture& picture = *sprite.GetPicture();
    // Unturned and unmirrored sprites are plain rectangles: the backends copy those fastest.
    constexpr float kTolerance = 1e-3f;
    // Flipped sprites fail the last two comparisons, since their corners project in swapped order,
    // and go to the quad below.
    bool upright = std::abs(bl.y - br.y) < kTolerance && std::abs(bl.x - tl.x) < kTolerance && br.x > bl.x &&
                   tl.y > bl.y;
    if (upright) {
        painter.DrawPicture(picture, RectF::FromMinMax(bl, tr), color, uv);
        return;
    }
    painter.DrawQuad({Vertex{bl, color, {uv.x, uv.y}}, Vertex{br, color, {uv.XMax(), uv.y}},
                      Vertex{tr, color, {uv.XMax(), uv.YMax()}}, Vertex{tl, color, {uv.x, uv.YMax()}}},
                     &picture);
}

}  // namespace engine
