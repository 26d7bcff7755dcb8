#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "game/popups/PopupBase.h"

namespace Tromlet {

// The tutorial's text box: a popup that shows the current step's phrase ("Tutorial/<step>") at
// one of its placement templates and moves the tutorial on when it is clicked.
class TutorialBox : public PopupBase {
public:
    enum class Position { Center = 0, Top = 1, Bottom = 2 };

    engine::Ref<engine::LayoutRect> BoxRect;
    engine::Ref<engine::Label> Text;
    // Placement templates, indexed by Position.
    std::vector<engine::Ref<engine::LayoutRect>> Location;
    // What the open pose shows, for a box shown without its animation.
    engine::Ref<engine::UiGroup> Content;
    engine::Ref<engine::SceneObject> Window;

    void Show(Position position);
    // Shown at once, without the dimming behind it; the back key works as soon as it shows.
    void ShowWithoutOverlay(Position position);
    // Closes the box if it is open, taking only its own entry off the popup stack.
    void Hide();
    // The box's click: a plain "continue", with the click sound when the step moved on.
    void OnClickBox();
    engine::Animator* GetAnimator() const { return Animator.Get(); }

    // Takes this box's own entry off the popup stack, wherever it sits, never another popup's.
    void DeactivatePopup() override;

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::UiImage> _overlayImage;
    // The dimming's alpha as the template made it, given back after ShowWithoutOverlay.
    float _overlayAlpha = 0;
};

}  // namespace Tromlet
