#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "game/popups/PopupLook.h"

namespace Tromlet {

class DefaultSelector;
class MenuSelector;
class PopupBase;

// The parts every popup template shares: a full-screen root, a content branch shown only while
// the popup is open, the dimming layer, and the window with its panel, scaled up for the screen.
struct PopupFrame {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* content = nullptr;
    engine::SceneObject* overlay = nullptr;
    engine::SceneObject* window = nullptr;
    engine::LayoutRect* panel = nullptr;
};

// Lays out the frame on the template's root, with the panel of the given size (design units).
// A titled panel wears the game's card: a navy band for the title over a light body, the same
// card the result, the rate-us prompt and the instruction pages use; an untitled one is the
// light body alone with a gold edge.
PopupFrame BuildPopupFrame(engine::SceneObject& root, engine::Vec2 panelSize, bool titled = true);

// Opening and closing driven by the "Event" parameter, each reporting its end to Sync; popups
// follow unscaled time so that they still move over a paused round.
void AddPopupTransitions(PopupFrame& frame, PopupBase& popup);

// A label filling the stretch between the anchors, inset by the offsets.
engine::Label& AddLabel(engine::SceneObject& parent, std::string name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                        engine::Vec2 offsetMin, engine::Vec2 offsetMax, int maxSize, engine::Color color);

// A coloured button with its caption, anchored at the bottom centre of its parent.
engine::Button& AddButton(engine::SceneObject& parent, std::string name, engine::Color color, engine::Vec2 size,
                          engine::Vec2 position);
engine::Label& ButtonCaption(engine::Button& button);

// A slot a button can be moved to.
engine::LayoutRect& AddSlot(engine::SceneObject& parent, std::string name, engine::Vec2 size, engine::Vec2 position);

// A selector for the TV remote on the button, with an outline marker that shows while selected.
MenuSelector& AddPopupSelector(engine::Button& button);

// Selectors on a row of buttons, given left to right, linked to their neighbours, with the one at
// `selected` chosen when the popup opens on a TV: without them a remote could not answer a popup
// that the back key does not close.
DefaultSelector& AddSelectorRow(PopupFrame& frame, const std::vector<engine::Button*>& buttons, size_t selected);

// A rectangle over the whole parent.
engine::LayoutRect& AddStretched(engine::SceneObject& object);

// Four bars of the given thickness around the parent, `gap` outside its edges.
void AddOutline(engine::SceneObject& parent, float gap, float thickness, engine::Color color);

// The usual pieces of a panel: the title along its top, a body text between the title and the
// buttons (insets from the panel's bottom and top), and the bottom row of buttons.
constexpr engine::Vec2 POPUP_BUTTON_SIZE{230, 84};
constexpr float POPUP_BUTTON_Y = 70;
constexpr float POPUP_BUTTON_X = 140;
engine::Label& AddTitle(PopupFrame& frame);
engine::Label& AddBody(PopupFrame& frame, const char* name, float bottom, float top, int maxSize);

// A fixed caption, looked up whenever the popup is shown.
void SetPhrase(engine::Label& label, const char* key);

// Every close or answer button closes its popup; bound in the template, it survives the hand-outs.
template <class T>
void BindClose(engine::Button& button, T& popup) {
    engine::Ref<T> self(&popup);
    button.onClick.AddBoundListener([self] {
        if (self) self->Close();
    });
}

// The one close button at the bottom of the panel of a popup that only informs, with its caption,
// its binding to Close and its remote selector.
template <class T>
engine::Button& AddCloseButtonRow(PopupFrame& frame, T& popup) {
    auto& close = AddButton(frame.panel->Owner(), "CloseButton", PopupLook::NEUTRAL, POPUP_BUTTON_SIZE,
                            {0, POPUP_BUTTON_Y});
    popup.CloseButtonText = &ButtonCaption(close);
    popup.CloseButton = &close;
    popup.ButtonList = {&close};
    BindClose(close, popup);
    AddSelectorRow(frame, {&close}, 0);
    return close;
}

}  // namespace Tromlet
