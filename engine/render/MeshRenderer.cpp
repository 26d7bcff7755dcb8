/*
 * Draws a sphere seen from above as a disc, or a flat square, into a Painter through the frame's
 * CameraView. Paint picks the path by shape. A sphere with a picture is first rendered on the CPU:
 * PaintFace works out which point of the skin lies under each pixel at the current rotation, and
 * Sample and Texel fetch its colour. That face is kept between frames and repainted when its size,
 * the skin's id or version, or the rotation differs, so a ball at rest costs one picture draw.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

namespace {

constexpr int kMinFace = 4;
// Caps a repaint at 256 x 256 samples; a larger disc stretches this face.
constexpr int kMaxFace = 256;

// Columns wrap and rows clamp: in a picture 4 wide, column -1 leaves remainder -1 and becomes 3.
// The width must not be 0.
Rgba8 Texel(const Picture& p, int column, int row) {
    column %= p.Width();
    if (column < 0) column += p.Width();
    return p.PixelAt(column, std::clamp(row, 0, p.Height() - 1));
}

// Bilinear sample; u wraps round the sphere, v stops at the poles. v = 0 is the bottom row.
Color Sample(const Picture& p, float u, float v) {
    // Texel centres lie at half steps, hence the -0.5. With width 4, u = 0 gives x = -0.5, which
    // blends columns 3 and 0 equally and so closes the seam.
    float x = u * p.Width() - 0.5f, y = (1 - v) * p.Height() - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    Color a = Texel(p, x0, y0).ToColor(), b = Texel(p, x0 + 1, y0).ToColor();
    Color c = Texel(p, x0, y0 + 1).ToColor(), d = Texel(p, x0 + 1, y0 + 1).ToColor();
    auto mix = [](Color m, Color n, float t) {
        return Color{Lerp(m.r, n.r, t), Lerp(m.g, n.g, t), Lerp(m.b, n.b, t), Lerp(m.a, n.a, t)};
    };
    return mix(mix(a, b, fx), mix(c, d, fx), fy);
}

// A quaternion and its negation are the same turn but count as different here, which costs just a
// repaint.
bool SameRotation(Quat a, Quat b) {
    return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f &&
           std::abs(a.w - b.w) < 1e-5f;
}

// The half of the sphere facing the viewer (+y), as the picture wrapped round it shows under
// the sphere's rotation. Edge pixels fade with their coverage; the rim is a little darker so
// the disc reads as round.
void PaintFace(Picture& face, const Picture& skin, Quat rotation) {
    int n = face.Width();
    float radius = n * 0.5f;
    Quat toLocal = rotation.Inverse();
    std::span<uint8_t> out = face.EditPixels();
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            float nx = (column + 0.5f) / radius - 1, nz = 1 - (row + 0.5f) / radius;
            float r = std::sqrt(nx * nx + nz * nz);
            // The edge fades over about one pixel. In a face 4 wide the corner pixel has r = 1.06,
            // and (1 - 1.06) * 2 + 0.5 leaves a coverage of about 0.38.
            float coverage = Clamp01((1 - r) * radius + 0.5f);
            uint8_t* px = &out[(static_cast<size_t>(row) * n + column) * 4];
            if (coverage <= 0) {
                px[0] = px[1] = px[2] = px[3] = 0;
                continue;
            }
            // Partly covered pixels beyond the circle take the skin colour of the nearest rim
            // point.
            if (r > 1) nx /= r, nz /= r, r = 1;
            // The inverse rotation brings the surface point into the sphere's own axes. Unturned,
            // the middle of the disc is (0, 1, 0), so v = 1 and the north pole shows.
            Vec3 d = toLocal * Vec3{nx, std::sqrt(std::max(0.0f, 1 - r * r)), nz};
            float u = 0.5f + std::atan2(d.x, d.z) / (2 * kPi);
            float v = 0.5f + std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kPi;
            Color c = Sample(skin, u, v);
            float shade = 0.75f + 0.25f * std::sqrt(std::max(0.0f, 1 - r * r));
            Rgba8 b = Rgba8::From({c.r * shade, c.g * shade, c.b * shade, c.a * coverage});
            px[0] = b.r, px[1] = b.g, px[2] = b.b, px[3] = b.a;
        }
    }
}

}  // namespace

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

BoundingBox MeshRenderer::Bounds() const {
    const Transform& t = GetTransform();
    if (shape == MeshShape::Sphere) {
        Vec3 s = t.LossyScale();
        return {t.Position(), {std::abs(s.x), std::abs(s.y), std::abs(s.z)}};
    }
    // Starts as a zero-sized box on one corner, so that nothing but the quad's own corners can
    // widen it.
    BoundingBox box{t.TransformPoint({-0.5f, 0, -0.5f}), {}};
    for (Vec3 c : {Vec3{0.5f, 0, -0.5f}, Vec3{0.5f, 0, 0.5f}, Vec3{-0.5f, 0, 0.5f}}) box.Encapsulate(t.TransformPoint(c));
    return box;
}

void MeshRenderer::Paint(Painter& painter, const CameraView& view) {
    if (material.color.a <= 0) return;
    if (shape == MeshShape::Sphere)
        PaintSphere(painter, view);
    else
        PaintQuad(painter, view);
}

void MeshRenderer::PaintSphere(Painter& painter, const CameraView& view) {
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    Vec2 center = view.Project(t.Position());
    // At scale 2 and 50 pixels per unit the radius is 2 * 0.5 * 50 = 50 pixels. A mirrored
    // (negative) scale draws the same disc.
    Vec2 radii{std::abs(scale.x) * 0.5f * view.pixelsPerUnit, std::abs(scale.z) * 0.5f * view.pixelsPerUnit};
    if (radii.x <= 0 || radii.y <= 0) return;
    RectF dst{center.x - radii.x, center.y - radii.y, radii.x * 2, radii.y * 2};
    const Picture* skin = material.picture.get();
    if (!skin || skin->Empty()) {
        // A plain disc: a fan fine enough that its edge looks round at this size.
        int segments = std::clamp(static_cast<int>(std::max(radii.x, radii.y)), 12, 96);
        std::vector<Vertex> fan;
        fan.reserve(segments * 3);
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
            fan.push_back({center, material.color, {}});
            fan.push_back({{center.x + std::cos(a0) * radii.x, center.y + std::sin(a0) * radii.y}, material.color, {}});
            fan.push_back({{center.x + std::cos(a1) * radii.x, center.y + std::sin(a1) * radii.y}, material.color, {}});
        }
        painter.DrawTriangles(fan);
        return;
    }
    if (!painter.ShowsPixels()) {
        // Nothing will see the turned face: the same call without painting it.
        painter.DrawPicture(*skin, dst, material.color);
        return;
    }
    int size = std::clamp(static_cast<int>(std::ceil(std::max(dst.width, dst.height))), kMinFace, kMaxFace);
    Quat rotation = t.Rotation();
    // The tint is not part of this test: it is applied when the face is drawn, so fading or
    // recolouring needs no repaint.
    bool stale = !_face || _face->Width() != size || _facePictureId != skin->Id() || _facePictureVersion != skin->Version() ||
                 !SameRotation(rotation, _faceRotation);
    if (stale) {
        // While the size holds, the same Picture is reused; EditPixels in PaintFace raises its
        // version, which tells users of the old pixels that they changed.
        if (!_face || _face->Width() != size) _face = std::make_shared<Picture>(size, size);
        PaintFace(*_face, *skin, rotation);
        _faceRotation = rotation;
        _facePictureId = skin->Id();
        _facePictureVersion = skin->Version();
    }
    painter.DrawPicture(*_face, dst, material.color);
}

void MeshRenderer::PaintQuad(Painter& painter, const CameraView& view) {
    const Transform& t = GetTransform();
    Color c = material.color;
    // The corners run round the quad from (-x, -z), each paired with its picture corner; the
    // projected points already carry the object's turn.
    std::array<Vertex, 4> quad{Vertex{view.Project(t.TransformPoint({-0.5f, 0, -0.5f})), c, {0, 0}},
                               Vertex{view.Project(t.TransformPoint({0.5f, 0, -0.5f})), c, {1, 0}},
                               Vertex{view.Project(t.TransformPoint({0.5f, 0, 0.5f})), c, {1, 1}},
                               Vertex{view.Project(t.TransformPoint({-0.5f, 0, 0.5f})), c, {0, 1}}};
    const Picture* skin = material.picture && !material.picture->Empty() ? material.picture.get() : nullptr;
    painter.DrawQuad(quad, skin);
}

}  // namespace engine
