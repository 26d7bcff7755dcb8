#pragma once
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/popups/PopupBase.h"

namespace Tromlet {

// The data-consent question; the answer goes to the callback given to Show.
class PopupConsent : public PopupBase {
public:
    engine::Ref<engine::Label> QuestionText;
    // The link under the question that opens the privacy policy over it, so that the player can
    // read what they are asked to agree to.
    engine::Ref<engine::Button> PolicyButton;

    // The question with the game's name in it; the stored callback stays.
    void SetDefault();
    void Show(std::function<void(bool)> callback);
    void Close() { DeactivatePopup(); }
    // The two answer buttons: true when consent is given. The callback stays stored.
    void SetConsent(bool consent);

private:
    std::function<void(bool)> _callback;
};

}  // namespace Tromlet
