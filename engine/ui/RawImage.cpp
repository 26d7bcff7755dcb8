/*
 * Draws with one tint through PaintLocalRect; a missing or empty picture is passed as null.
 */
#include "engine/ui/RawImage.h"

#include <cmath>

#include "engine/render/Painter.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

void RawImage::SetNativeSize() {
    if (!picture || picture->Empty()) return;
    // A negative uvRect extent still gives a positive size: 200 pixels at width -0.5 give 100.
    Rect().SetSize({std::abs(picture->Width() * uvRect.width), std::abs(picture->Height() * uvRect.height)});
}

void RawImage::Paint(Painter& painter, float groupAlpha) {
    Color tint = DrawColor(groupAlpha);
    if (tint.a <= 0) return;
    const Picture* p = picture && !picture->Empty() ? picture.get() : nullptr;
    PaintLocalRect(painter, Rect().Rect(), tint, p, uvRect);
}

}  // namespace engine
