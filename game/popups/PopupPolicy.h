#pragma once
#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/popups/PopupBase.h"
#include "game/widgets/DynamicTextSize.h"

namespace Tromlet {

// The privacy policy in a popup, in a scrolling view: the text fetched from the content server,
// or the copy shipped with the game when the server is not configured or does not answer.
class PopupPolicy : public PopupBase {
public:
    engine::Ref<engine::ScrollView> Scroll;
    engine::Ref<DynamicTextSize> TextSize;
    engine::Ref<engine::Label> CloseButtonText;

    // Asks for the policy; the popup opens with the answer.
    void Show();
    void Close() { DeactivatePopup(); }

    // Opens the popup on the text, back at the top; empty text leaves it closed.
    void ShowText(const std::string& text);
};

}  // namespace Tromlet
