#pragma once
#include <memory>

#include "engine/render/Picture.h"
#include "engine/render/RectF.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A whole picture (or the uvRect part of it, as fractions with the origin at the bottom left)
// stretched over the object's rectangle; a plain rectangle of its colour without a picture.
class RawImage : public Graphic {
public:
    std::shared_ptr<const Picture> picture;
    RectF uvRect{0, 0, 1, 1};

    // Sizes the rectangle to the pixels of the shown part of the picture.
    void SetNativeSize();

    void Paint(Painter& painter, float groupAlpha) override;
};

}  // namespace engine
