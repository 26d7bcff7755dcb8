/*
 * Fills a yes/no question and arranges its two buttons, which share two slots and can swap sides.
 * Setters act at once on the same labels and buttons for every caller, so SetDefault has to come
 * before a caller's own settings, or it wipes them. On a TV, the remote's links between the
 * buttons are rebuilt with each change of side.
 */
#include "game/popups/PopupSelection.h"

#include "engine/ui/Font.h"
#include "game/data/DataStatic.h"
#include "game/framework/HelperUtil.h"
#include "game/popups/PopupLabels.h"
#include "game/popups/Translate.h"
#include "game/widgets/TvScreen.h"

namespace Tromlet {

PopupSelection& PopupSelection::SetTitleText(const std::string& key) {
    SetLabel(TitleText, Translate(key));
    return *this;
}

PopupSelection& PopupSelection::SetQuestionText(const std::string& key) {
    SetLabel(QuestionText, Translate(key));
    return *this;
}

PopupSelection& PopupSelection::SetPhraseText(const std::string& key) {
    SetTitleText("PopupTitle/" + key);
    return SetQuestionText("Popup/" + key);
}

// A font that did not load was logged by the static data; the question then keeps its face.
PopupSelection& PopupSelection::SetQuestionFont(Enum::Font font) {
    DataStatic* data = DataStatic::GetInstance();
    if (!QuestionText || !data) return *this;
    auto found = data->FontData.find(font);
    if (found == data->FontData.end() || !found->second) return *this;
    // A font entry can be present and still give no face; the label then keeps the one it has.
    if (std::shared_ptr<engine::Font> face = found->second->Font()) QuestionText->SetFont(std::move(face));
    return *this;
}

PopupSelection& PopupSelection::SetQuestionSize(int size) {
    if (QuestionText) QuestionText->SetBestFitMaxSize(size);
    return *this;
}

PopupSelection& PopupSelection::SetConfirmText(const std::string& key) {
    SetLabel(ConfirmText, Translate(key));
    return *this;
}

PopupSelection& PopupSelection::SetRejectText(const std::string& key) {
    SetLabel(RejectText, Translate(key));
    return *this;
}

PopupSelection& PopupSelection::SetConfirmListener(std::function<void()> action) {
    AddRuntimeListener(ConfirmButton, std::move(action));
    return *this;
}

PopupSelection& PopupSelection::SetRejectListener(std::function<void()> action) {
    AddRuntimeListener(RejectButton, std::move(action));
    return *this;
}

PopupSelection& PopupSelection::SetBackgroundSize(float horizontal, float vertical) {
    if (Background) Background->SetSize({horizontal, vertical});
    return *this;
}

// Places both buttons from the flag alone, not from where they stand now, so repeating a call with
// the same value changes nothing. With false, reject takes Positions[0] and confirm Positions[1];
// with true, the reverse.
PopupSelection& PopupSelection::SetReverse(bool isReverse) {
    engine::LayoutRect* left = Positions.size() > 0 ? Positions[0].Get() : nullptr;
    engine::LayoutRect* right = Positions.size() > 1 ? Positions[1].Get() : nullptr;
    engine::LayoutRect* confirm = ConfirmButton ? ConfirmButton->Get<engine::LayoutRect>() : nullptr;
    engine::LayoutRect* reject = RejectButton ? RejectButton->Get<engine::LayoutRect>() : nullptr;
    // Both buttons move or neither does: moving just one could put them in the same slot.
    if (left && right && confirm && reject) {
        Helper::SetAnchoredPosition(*reject, isReverse ? *right : *left);
        Helper::SetAnchoredPosition(*confirm, isReverse ? *left : *right);
    }
    if (IsAndroidTvScreen()) LinkSelectors(isReverse);
    return *this;
}

// Left and right move between the two buttons and lead nowhere beyond them; the button on the
// right is selected first.
void PopupSelection::LinkSelectors(bool isReverse) {
    if (Selectors.size() < 2 || !Selectors[0] || !Selectors[1]) return;
    MenuSelector& confirm = *Selectors[0];
    MenuSelector& reject = *Selectors[1];
    using Direction = Enum::SelectDirection;
    // Both directions of both buttons are written each time, as an earlier call with the other
    // flag left links on the opposite sides. Not reversed, confirm stands on the right: Left leads
    // to reject and Right to nothing, while reject has Right to confirm and Left to nothing.
    confirm.SetLink(isReverse ? Direction::Right : Direction::Left, &reject);
    confirm.SetLink(isReverse ? Direction::Left : Direction::Right, nullptr);
    reject.SetLink(isReverse ? Direction::Left : Direction::Right, &confirm);
    reject.SetLink(isReverse ? Direction::Right : Direction::Left, nullptr);
    if (DefaultSelector) {
        if (isReverse)
            DefaultSelector->SetDefault(&reject, {&confirm});
        else
            DefaultSelector->SetDefault(&confirm, {&reject});
    }
}

void PopupSelection::SetDefault() {
    if (TitleText) DataStatic::UseDisplayFace(*TitleText);
    SetTitleText("");
    SetQuestionText("");
    // The question is body text, in the one text face.
    SetQuestionFont(Enum::Font::Arial);
    SetQuestionSize(DEFAULT_QUESTION_SIZE);
    SetConfirmText("Popup/Yes");
    SetRejectText("Popup/No");
    // Listeners accumulate, so without these two calls an answer here would also run the actions
    // of an earlier question.
    RemoveRuntimeListeners(ConfirmButton);
    RemoveRuntimeListeners(RejectButton);
    SetBackgroundSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    // Undoes a swap left by the previous caller and, on a TV, restores confirm as the first
    // selection.
    SetReverse(false);
}

}  // namespace Tromlet
