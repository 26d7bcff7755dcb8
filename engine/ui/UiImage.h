#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType {
    // The sprite stretched over the rectangle.
    Simple,
    // Nine parts: the sprite's borders keep their size, the middle stretches.
    Sliced,
    // Only the fill amount of it shows (see FillMethod).
    Filled,
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// fillOrigin per method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: where the sweep starts, 0 bottom, 1 right, 2 top, 3 left.

// A sprite (or, without one, a plain rectangle of its colour) on the object's rectangle.
// One sprite pixel is one canvas unit.
class UiImage : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Simple and filled images keep the sprite's proportions inside the rectangle.
    bool preserveAspect = false;

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }

    // Sizes the rectangle to the sprite's pixels; nothing without a sprite.
    void SetNativeSize();

    void Paint(Painter& painter, float groupAlpha) override;

private:
    RectF DrawArea() const;
    RectF SubUv(float u0, float v0, float u1, float v1) const;
    void PaintSliced(Painter& painter, const RectF& area, Color tint) const;
    void PaintFilled(Painter& painter, const RectF& area, Color tint) const;
    void PaintRadial(Painter& painter, const RectF& area, Color tint) const;
    float _fillAmount = 1;
};

}  // namespace engine
