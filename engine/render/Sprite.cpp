/*
 * Ties a rectangle of a shared picture to a pivot, border and scale, and converts that rectangle
 * to fractions of the picture. The constructors check the scale and bounds, so Uv does not test
 * them again.
 */
#include "engine/render/Sprite.h"

#include <stdexcept>
#include <string>

namespace engine {

// The picture is copied, not moved, into the other constructor because the rectangle argument
// reads it too.
Sprite::Sprite(std::shared_ptr<const Picture> picture, float pixelsPerUnit)
    : Sprite(picture, picture ? RectF(0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height()))
                              : RectF{},
             {0.5f, 0.5f}, pixelsPerUnit) {}

Sprite::Sprite(std::shared_ptr<const Picture> picture, RectF rect, Vec2 pivot, float pixelsPerUnit, SpriteBorder border)
    : _picture(std::move(picture)), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit), _border(border) {
    // The negated test also refuses NaN, which a plain <= 0 would let through.
    if (!(pixelsPerUnit > 0))
        throw std::invalid_argument("sprite: pixels per unit must be positive, got " + std::to_string(pixelsPerUnit));
    // Without a picture there are no bounds to check, so the rectangle is kept as given.
    if (!_picture) return;
    float w = static_cast<float>(_picture->Width()), h = static_cast<float>(_picture->Height());
    if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 || rect.XMax() > w || rect.YMax() > h)
        throw std::invalid_argument("sprite: rectangle " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                                    std::to_string(rect.width) + " x " + std::to_string(rect.height) +
                                    " leaves the picture of " + std::to_string(_picture->Width()) + " x " +
                                    std::to_string(_picture->Height()));
}

RectF Sprite::Uv() const {
    if (!_picture || _picture->Empty()) return {0, 0, 1, 1};
    float w = static_cast<float>(_picture->Width()), h = static_cast<float>(_picture->Height());
    // A 16 x 16 rectangle at 32,0 in a 64 x 64 picture gives 0.5, 0, 0.25, 0.25.
    return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

}  // namespace engine
