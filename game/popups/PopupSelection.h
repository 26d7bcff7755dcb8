#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "game/framework/Enum.h"
#include "game/popups/PopupBase.h"
#include "game/widgets/DefaultSelector.h"
#include "game/widgets/MenuSelector.h"

namespace Tromlet {

// A yes/no question with a confirm and a reject button, which can swap sides.
class PopupSelection : public PopupBase {
public:
    static constexpr int DEFAULT_QUESTION_SIZE = 35;
    static constexpr float DEFAULT_WIDTH = 567;
    static constexpr float DEFAULT_HEIGHT = 490;

    engine::Ref<engine::Label> TitleText;
    engine::Ref<engine::Label> QuestionText;
    engine::Ref<engine::Label> ConfirmText;
    engine::Ref<engine::Label> RejectText;
    engine::Ref<engine::Button> ConfirmButton;
    engine::Ref<engine::Button> RejectButton;
    // [0] the left slot, [1] the right slot.
    std::vector<engine::Ref<engine::LayoutRect>> Positions;
    // [0] on the confirm button, [1] on the reject button.
    std::vector<engine::Ref<MenuSelector>> Selectors;
    engine::Ref<Tromlet::DefaultSelector> DefaultSelector;
    // The panel.
    engine::Ref<engine::LayoutRect> Background;

    PopupSelection& SetTitleText(const std::string& key);
    PopupSelection& SetQuestionText(const std::string& key);
    // Title from "PopupTitle/" + key, question from "Popup/" + key.
    PopupSelection& SetPhraseText(const std::string& key);
    PopupSelection& SetQuestionFont(Enum::Font font);
    // The largest size the question's best fit may use.
    PopupSelection& SetQuestionSize(int size);
    PopupSelection& SetConfirmText(const std::string& key);
    PopupSelection& SetRejectText(const std::string& key);
    PopupSelection& SetConfirmListener(std::function<void()> action);
    PopupSelection& SetRejectListener(std::function<void()> action);
    // The panel's width and height; its anchors stay.
    PopupSelection& SetBackgroundSize(float horizontal, float vertical);
    // Not reversed: reject left, confirm right. On a TV the menu links and the default
    // selection follow.
    PopupSelection& SetReverse(bool isReverse);

    void SetDefault();
    void Show() { ActivatePopup(); }
    void Close() { DeactivatePopup(); }

private:
    void LinkSelectors(bool isReverse);
};

}  // namespace Tromlet
