/*
 * Scales an image from its sprite's own size.
 */
#include "game/widgets/ImageResizer.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"

namespace Tromlet {

void ImageResizer::Resize(float multiplier) {
    if (!_image) _image = Get<engine::UiImage>();
    engine::UiImage* image = _image.Get();
    if (!image || !image->sprite.Valid()) return;
    // Going back to the native size first keeps repeated calls from compounding: 100 pixels at 0.5
    // stays 50.
    image->SetNativeSize();
    engine::LayoutRect& rect = image->Rect();
    rect.SetSize(rect.Size() * multiplier);
}

}  // namespace Tromlet
