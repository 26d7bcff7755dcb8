#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace engine {
class Animator;
}

namespace Tromlet {

// The base of every modal window. Opening and closing go through the animator's "Event"
// parameter (1 open, -1 closed); one stack shared by all popups says which one owns the back key.
class PopupBase : public engine::Component {
public:
    static constexpr const char* EventParameter = "Event";

    // Open popups, the last one on top. Entries may read empty once their popup is destroyed.
    static std::vector<engine::Ref<PopupBase>> PopupStack;
    // True from a popup's open or close until its transition reports back through Sync; the back
    // key is ignored everywhere meanwhile.
    static bool AlredyTriggerClose;

    engine::Ref<engine::Animator> Animator;
    // The dimming layer behind the popup.
    engine::Ref<engine::SceneObject> Overlay;
    // What the back key presses; empty for a popup the back key cannot dismiss.
    engine::Ref<engine::Button> CloseButton;
    // Usable only while the popup is open.
    std::vector<engine::Ref<engine::Button>> ButtonList;
    // Run once by the next Sync.
    std::function<void()> OnSync;

    // Closes every popup on the stack, top first.
    static void HideAllActivePopup();

    bool IsPopupActive() const;
    virtual void ActivatePopup();
    virtual void DeactivatePopup();
    virtual void TogglePopup(bool isActive);
    void SetButtonInteractible(bool interactible);
    // The end of an open or close transition.
    void Sync();

protected:
    // The back key, checked by every popup.
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void SetEvent(int value);
    void WatchAnimator();
    void OnAnimatorEvaluated(bool tookTransition);
    engine::Routine SettleRoutine();
    bool BackKeyWentDown() const;

    // The state when there is no animator to hold it.
    int _event = -1;
    // "Event" was set and the animator has not evaluated it yet.
    bool _awaitingAnimator = false;
    // The animator took a transition for an open or close and its Sync has not come yet.
    bool _inTransition = false;
    // The animator whose evaluations this popup hears.
    engine::Ref<engine::Animator> _watched;
};

}  // namespace Tromlet
