#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace Tromlet {

// The developer test panel of the game scene: one button per popup kind, each opening it with
// sample content, one per advertisement kind, one for the log viewer, and one that
// runs the guided tutorial over the home screen. The game screen hides it
// once login has finished.
class TestPanel : public engine::Component {
public:
    void ShowInfo();
    void ShowSelection();
    void ShowNotification();
    void ShowConflict();
    void ShowConsent();
    void ToggleLog();
    // Writes the session recording kept so far (runs started with --record).
    void SaveRecording();
    void ShowInterstitial();
    void ShowRewarded();
    // Walks through the home screen on the guided tutorial.
    void RunTutorial();

private:
    static void Report(const std::string& what);
};

// Builds the panel (named "UnitTest") as the last child of parent, which should lie in a screen
// canvas, and returns it; the game screen's UnitTest field should point at it.
engine::SceneObject& BuildTestPanel(engine::SceneObject& parent);

}  // namespace Tromlet
