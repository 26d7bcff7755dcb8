#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Picture.h"
#include "engine/render/RectF.h"

namespace engine {

// Edges of a sprite (pixels) that keep their size when it is stretched, for nine-part images.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
};

// A part of a picture to draw: a rectangle of its pixels (origin at the picture's bottom-left,
// y up, like the screen), a pivot (0..1 within that rectangle) and the pixels per world unit.
// A plain value: copies share the picture.
class Sprite {
public:
    Sprite() = default;
    // The whole picture, pivot at its centre.
    explicit Sprite(std::shared_ptr<const Picture> picture, float pixelsPerUnit = 100);
    // Throws std::invalid_argument when rect leaves the picture or pixelsPerUnit is not positive.
    Sprite(std::shared_ptr<const Picture> picture, RectF rect, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100, SpriteBorder border = {});

    bool Valid() const { return _picture && !_picture->Empty() && !_rect.Empty(); }
    const std::shared_ptr<const Picture>& GetPicture() const { return _picture; }
    RectF Rect() const { return _rect; }
    Vec2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    SpriteBorder Border() const { return _border; }
    // The rectangle as a fraction of the picture (0..1, origin bottom-left), as Painter takes it.
    RectF Uv() const;
    // Width and height in world units at scale 1.
    Vec2 WorldSize() const { return _rect.Size() / _pixelsPerUnit; }

    std::string name;

    bool operator==(const Sprite& o) const {
        return _picture == o._picture && _rect == o._rect && _pivot == o._pivot &&
               _pixelsPerUnit == o._pixelsPerUnit && _border == o._border;
    }

private:
    std::shared_ptr<const Picture> _picture;
    RectF _rect;
    Vec2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = 100;
    SpriteBorder _border;
};

}  // namespace engine
