#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Picture.h"
#include "engine/render/RectF.h"
#include "engine/render/Sprite.h"

namespace engine {

class Painter;
class UiImage;

// A hole in the dimming layers below it: the object's own image is not drawn, it cuts its shape
// out of the plain-colour images (no sprite) among the object's descendants instead. The shape is
// the image's sprite over the object's on-screen rectangle, so a round button leaves a round hole;
// without a sprite it is the rectangle. The pointer passes through the hole to what lies under it.
// While the rectangle is collapsed (zero width or height) nothing of the branch is drawn or hit.
//
// The hole follows the rectangle's bounding box on the screen: a turned mask cuts a box. Images
// with a sprite and labels below the mask are drawn whole.
class CutoutMask : public Component {
public:
    // The hole's rectangle on the screen; empty while collapsed.
    RectF HoleRect() const;
    // Whether a screen point lies in the hole where the shape is solid (alpha at least one half).
    bool InHole(Vec2 screenPoint) const;
    // Paints a plain-colour rectangle of the screen with the hole cut out of it.
    void PaintAround(Painter& painter, const RectF& area, Color tint) const;

protected:
    void OnAttached() override;

private:
    const UiImage* Shape() const;
    // The shape's picture with its alpha turned over (solid where the shape is clear), made once
    // per sprite and kept until the sprite or its pixels change.
    const Picture* Inverse(const Sprite& sprite) const;

    mutable std::shared_ptr<Picture> _inverse;
    mutable uint64_t _inverseOf = 0;
    mutable uint64_t _inverseVersion = 0;
    mutable RectF _inverseRect;
};

}  // namespace engine
