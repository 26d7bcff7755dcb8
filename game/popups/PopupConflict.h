#pragma once
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/popups/PopupBase.h"

namespace Tromlet {

// The choice between the progress on the device and the progress on the server.
class PopupConflict : public PopupBase {
public:
    engine::Ref<engine::Button> ButtonLocal;
    engine::Ref<engine::Button> ButtonServer;
    engine::Ref<engine::Label> CoinTextLocal;
    engine::Ref<engine::Label> CoinTextServer;

    // Both as given.
    PopupConflict& SetCoinText(const std::string& local, const std::string& server);
    // Adds each present action to its button.
    PopupConflict& SetButtonListener(std::function<void()> localAction, std::function<void()> serverAction);

    void SetDefault();
    void Show() { ActivatePopup(); }
    void Close() { DeactivatePopup(); }
};

}  // namespace Tromlet
