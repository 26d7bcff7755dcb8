#pragma once
#include <array>

#include "engine/core/Alpha.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite lying flat in the x–z plane at its object's position: its picture's up runs along +z,
// sized by the sprite's pixels per unit and the object's scale (x and z), turned with the
// object about y, placed by the sprite's pivot.
class SpriteRenderer : public Renderer, public AlphaTarget {
public:
    Sprite sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    BoundingBox Bounds() const override;
    void Paint(Painter& painter, const CameraView& view) override;

    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = Clamp01(alpha); }

    // World corners: bottom-left, bottom-right, top-right, top-left of the picture.
    std::array<Vec3, 4> WorldCorners() const;
};

}  // namespace engine
