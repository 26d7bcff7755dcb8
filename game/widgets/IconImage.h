#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiImage.h"
#include "game/framework/Enum.h"
#include "game/widgets/ImageResizer.h"

namespace Tromlet {

// Puts one of the game's icons on an image and sizes it.
class IconImage : public engine::Component {
public:
    engine::Ref<engine::UiImage> Icon;
    engine::Ref<ImageResizer> Resizer;

    // An icon whose picture did not load leaves the image as it was.
    void SetIcon(Enum::Icon icon);
    void SetIcon(Enum::Icon icon, float resize);
};

}  // namespace Tromlet
