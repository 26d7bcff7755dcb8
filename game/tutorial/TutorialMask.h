#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"

namespace Tromlet {

class TutorialHighlight;

// The dimming with a hole in the shape of a highlighted control. The dim layer (Overlay) is the
// mask's child, so the engine's cut-out leaves the control's picture open; collapsed to 0 x 0 the
// mask shows nothing at all.
class TutorialMask : public engine::Component {
public:
    engine::Ref<engine::LayoutRect> Overlay;
    engine::Ref<engine::UiImage> Image;
    engine::Ref<engine::LayoutRect> Rect;

    // Takes the control's rectangle and picture; the dim layer stays where it shows.
    void Show(const TutorialHighlight& highlight);
    // Copies pivot, anchors, position and size of the rectangle.
    void Show(const engine::LayoutRect& rect);
    // Collapses to 0 x 0, anchors kept.
    void Hide();

protected:
    // The parent is recorded when the mask wakes, so a step hook that runs before the mask's
    // first frame still finds it.
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Ref<engine::SceneObject> _parent;
};

}  // namespace Tromlet
