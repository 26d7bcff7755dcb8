#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiImage.h"

namespace Tromlet {

// Sizes its own image to its sprite's pixels times a multiplier.
class ImageResizer : public engine::Component {
public:
    float Multiplier = 1;

    void Resize() { Resize(Multiplier); }
    // Without a sprite the size is left as it is: multiplying a size that is not the sprite's
    // would let it drift on every call.
    void Resize(float multiplier);

private:
    engine::Ref<engine::UiImage> _image;
};

}  // namespace Tromlet
