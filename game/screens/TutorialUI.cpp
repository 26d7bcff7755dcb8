/*
 * Pages through three fixed instructions, with TutorialScene as the index that both the images and
 * the text table are drawn from. The click handlers change that index and then call Tutorial() to
 * redraw. TutorialCheck() draws the current page first, then either starts play at once or, while
 * TutorialStatus is 0, stops the timer and opens the popup. In that case CloseButtonClicked()
 * starts play, with InTutorialCheck carrying the difference between the two uses.
 */
#include "game/screens/TutorialUI.h"

#include "game/data/UserData.h"
#include "game/gameplay/RoundCalls.h"
#include "game/gameplay/TapArea.h"
#include "game/gameplay/Timer.h"
#include "game/screens/HomeUI.h"

namespace Tromlet {

namespace {
struct Page {
    const char* text;
    bool previous;
    bool next;
};
constexpr Page kPages[3] = {
    {"Tap once behind the ball\nto dribble it", false, true},
    {"Tap twice quickly\nto shoot", true, true},
    {"Score before the clock runs out:\neach goal pays dollars and restarts the clock", true, false},
};

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->Owner().SetActive(shown);
}
}  // namespace

void TutorialUI::OnFirstFrame() {
    engine::Ref<TutorialUI> self(this);
    auto bind = [self](const engine::Ref<engine::Button>& button, void (TutorialUI::*handler)()) {
        if (button) button->onClick.AddListener([self, handler] {
            if (TutorialUI* t = self.Get()) (t->*handler)();
        });
    };
    bind(NextButton, &TutorialUI::NextButtonClicked);
    bind(PrevButton, &TutorialUI::PrevButtonClicked);
    bind(CloseButton, &TutorialUI::CloseButtonClicked);
}

void TutorialUI::Tutorial() {
    for (size_t i = 0; i < TutorialImage.size(); ++i)
        if (TutorialImage[i]) TutorialImage[i]->Owner().SetActive(static_cast<int>(i) == TutorialScene);
    // Guards the table read below; an index such as 3 leaves text and buttons as they were.
    if (TutorialScene < 0 || TutorialScene > 2) return;
    const Page& page = kPages[TutorialScene];
    if (TutorialText) TutorialText->SetText(page.text);
    if (AimHint) AimHint->Owner().SetActive(TutorialScene < 2);
    SetShown(PrevButton, page.previous);
    SetShown(NextButton, page.next);
}

void TutorialUI::NextButtonClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    TutorialScene += 1;
    Tutorial();
    // During the first-round check this is what brings the close button back, so the player must
    // reach index 2 before closing.
    if (TutorialScene == 2) SetShown(CloseButton, true);
}

void TutorialUI::PrevButtonClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    TutorialScene -= 1;
    Tutorial();
}

void TutorialUI::TutorialCheck() {
    Tutorial();
    UserData* user = Round::Player();
    if (!user || user->TutorialStatus != 0) {
        if (TutorialObj) TutorialObj->SetActive(false);
        Round::PlaySound(Enum::Sound::Play);
        return;
    }
    InTutorialCheck = true;
    if (TutorialObj) TutorialObj->SetActive(true);
    if (timer) timer->StopCounting();
    if (PopupTutorial) PopupTutorial->SetInteger("Event", 1);
    // Marked and saved on opening, not on closing, so quitting halfway still counts as seen.
    user->TutorialStatus = 1;
    SetShown(CloseButton, false);
    Round::SavePlayer();
}

void TutorialUI::CloseButtonClicked() {
    Round::PlaySound(Enum::Sound::CloseButton);
    if (PopupTutorial) PopupTutorial->SetInteger("Event", -1);
    // Rewinds without redrawing: the next Tutorial() call shows the first page.
    TutorialScene = 0;
    // Opened outside the check, closing leaves the clock and input untouched.
    if (InTutorialCheck) {
        Round::PlaySound(Enum::Sound::Play);
        if (tapArea) tapArea->SetEnabled(true);
        if (timer) timer->ResetCounting();
    }
    if (homeUI) homeUI->InTutorialUI = false;
    InTutorialCheck = false;
}

}  // namespace Tromlet
