#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace Tromlet {

class HomeUI;
class TapArea;
class Timer;

// The three instruction pages: shown before the player's very first round, holding the clock
// and the input until they are closed, and on demand from the home screen.
class TutorialUI : public engine::Component {
public:
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::Button> NextButton;
    engine::Ref<engine::Button> PrevButton;
    engine::Ref<engine::Label> TutorialText;
    // Over the pages about kicking: the ball goes away from the finger.
    engine::Ref<engine::Label> AimHint;
    int TutorialScene = 0;
    std::vector<engine::Ref<engine::UiImage>> TutorialImage;
    // "Event": 1 opens, -1 closes.
    engine::Ref<engine::Animator> PopupTutorial;
    engine::Ref<Timer> timer;
    engine::Ref<TapArea> tapArea;
    engine::Ref<engine::SceneObject> TutorialObj;
    engine::Ref<HomeUI> homeUI;
    bool InTutorialCheck = false;

    void Tutorial();
    void TutorialCheck();
    void CloseButtonClicked();
    void NextButtonClicked();
    void PrevButtonClicked();

protected:
    void OnFirstFrame() override;
};

}  // namespace Tromlet
