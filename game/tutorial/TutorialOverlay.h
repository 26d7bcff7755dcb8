#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiImage.h"

namespace Tromlet {

// The full-canvas layer that catches clicks between the aids.
class TutorialOverlay : public engine::Component {
public:
    static constexpr float DIM_ALPHA = 0.94f;
    engine::Ref<engine::UiImage> Image;

    // Active and drawn above its siblings; clear or dimmed.
    void Show(bool isTransparent);
    void Hide();
    // The overlay's click: a plain "continue", without a sound.
    void OnClickOverlay();
};

}  // namespace Tromlet
