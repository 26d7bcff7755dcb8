#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "game/popups/PopupBase.h"

namespace Tromlet {

// A message with a title and one button.
//
// Several callers share it. One that asks for it while another caller's message is open waits its
// turn: from SetDefault to Show its settings are kept aside, and the message opens once the open
// one has closed, so neither the open message nor its close callback is touched.
class PopupInfo : public PopupBase {
public:
    engine::Ref<engine::Label> TitleText;
    engine::Ref<engine::Label> InfoText;
    engine::Ref<engine::Label> CloseButtonText;

    // Setters take phrase keys unless they say otherwise.
    PopupInfo& SetTitleText(const std::string& key);
    PopupInfo& SetInfoText(const std::string& key);
    PopupInfo& SetCustomInfoText(const std::string& text);
    PopupInfo& SetButtonText(const std::string& key);
    // Title from "PopupTitle/" + key, info from "Popup/" + key.
    PopupInfo& SetPhraseText(const std::string& key);
    // Adds to the close button's press; nothing for an empty action.
    PopupInfo& SetButtonListener(std::function<void()> action);

    void SetDefault();
    // Opens the message, or queues it behind the one that is open.
    void Show();
    void Close() { DeactivatePopup(); }
    // Messages waiting for the open one to close.
    size_t WaitingCount() const { return _waiting.size(); }

protected:
    // Opens the next waiting message once the open one has closed.
    void OnFrame() override;

private:
    using Step = std::function<void(PopupInfo&)>;
    // True when the step was kept aside for a message that waits.
    bool Defer(Step step);
    void Reset();
    void RaiseAndActivate();

    // Set between SetDefault and Show while another message is open.
    bool _staging = false;
    std::vector<Step> _staged;
    std::deque<std::vector<Step>> _waiting;
};

}  // namespace Tromlet
