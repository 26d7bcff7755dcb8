#pragma once
#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/framework/Error.h"
#include "game/popups/PopupBase.h"
#include "game/widgets/DynamicTextSize.h"

namespace Tromlet {

class PolicyReturnData;

// The privacy policy in a popup: the text fetched from the content server, in a scrolling view.
// The popup opens only when there is text to show.
class PopupPolicy : public PopupBase {
public:
    engine::Ref<engine::ScrollView> Scroll;
    engine::Ref<DynamicTextSize> TextSize;
    engine::Ref<engine::Label> CloseButtonText;

    // Asks for the policy; the answer goes to OnPolicy.
    void Show();
    void Close() { DeactivatePopup(); }

    // An empty answer (also the one a failed request ends in) leaves the popup closed; text opens
    // it, back at the top.
    void OnPolicy(const PolicyReturnData& answer);

private:
    // The request client's error message, for a failure it did not show.
    void TellFailure(Error::Scope scope, int error);
};

}  // namespace Tromlet
