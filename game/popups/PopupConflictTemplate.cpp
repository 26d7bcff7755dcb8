/*
 * Builds the popup that makes the player choose between local and server progress. The shared
 * frame comes first, then two mirrored columns whose labels and buttons are stored in the
 * PopupConflict component, and last the remote's selectors and the transitions. The template binds
 * only closing to the buttons; what a choice does is added through SetButtonListener.
 */
#include "game/popups/PopupTemplates.h"

#include <string>

#include "engine/core/Scene.h"
#include "game/popups/PopupConflict.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupLook.h"

namespace Tromlet {

namespace {

// A column of the conflict popup: where the progress is kept, its dollars, and the button.
engine::Button& AddConflictColumn(engine::SceneObject& panel, const char* name, const char* key, float x,
                                  engine::Ref<engine::Label>& coinText) {
    // x is the column's centre, measured from the middle of the panel. At -140 the caption spans
    // -265 to -15 and at 140 it spans 15 to 265, which leaves a gap of 30.
    auto& caption = AddLabel(panel, std::string(name) + "Caption", {0.5f, 0}, {0.5f, 0}, {x - 125, 250}, {x + 125, 300},
                             30, PopupLook::BODY);
    SetPhrase(caption, key);
    coinText = &AddLabel(panel, std::string(name) + "Coin", {0.5f, 0}, {0.5f, 0}, {x - 125, 135}, {x + 125, 240}, 48,
                         PopupLook::EMPHASIS);
    auto& button =
        AddButton(panel, std::string("Button") + name, PopupLook::NEUTRAL, POPUP_BUTTON_SIZE, {x, POPUP_BUTTON_Y});
    SetPhrase(ButtonCaption(button), "Popup/Choose");
    return button;
}

}  // namespace

// Each side must be chosen: the back key does not dismiss it.
void BuildPopupConflict(engine::SceneObject& root) {
    auto& popup = root.Add<PopupConflict>();
    PopupFrame frame = BuildPopupFrame(root, {620, 600});
    engine::SceneObject& panel = frame.panel->Owner();
    SetPhrase(AddTitle(frame), "PopupTitle/Conflict");
    // On the 600 high panel the question takes heights 320 to 500, clear of the captions that end
    // at 300.
    SetPhrase(AddBody(frame, "Question", 320, 100, 28), "Popup/Conflict");
    auto& local = AddConflictColumn(panel, "Local", "Popup/Local", -POPUP_BUTTON_X, popup.CoinTextLocal);
    auto& server = AddConflictColumn(panel, "Server", "Popup/Server", POPUP_BUTTON_X, popup.CoinTextServer);
    popup.ButtonLocal = &local;
    popup.ButtonServer = &server;
    popup.ButtonList = {&local, &server};
    BindClose(local, popup);
    BindClose(server, popup);
    // Index 1 makes the server button the one selected at first.
    AddSelectorRow(frame, {&local, &server}, 1);
    AddPopupTransitions(frame, popup);
}

}  // namespace Tromlet
