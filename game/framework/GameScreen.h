#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "game/framework/ScreenBase.h"

namespace Tromlet {

class CameraUI;
class GoalEffect;
class HomeUI;
class OptionUI;
class ShopUI;
class Timer;
class TutorialUI;

// The screen controller of the game scene: runs the login sequence behind the full-screen
// loading indicator, then brings up the home screen. From the first frame on it maps the back
// key: in a round it pauses and resumes; at home it asks whether to leave the game.
class GameScreen : public ScreenBase {
public:
    // The developer test panel, there only when this setting is true (--dev-panel sets it): from
    // the start, behind the login's questions, and after. The game screen is the one that hides it.
    static constexpr const char* TEST_PANEL_SETTING = "developer.testPanel";
    engine::Ref<engine::SceneObject> UnitTest;
    engine::Ref<GoalEffect> GoalEf;
    engine::Ref<HomeUI> homeUI;
    engine::Ref<ShopUI> shopUI;
    engine::Ref<Timer> timer;
    engine::Ref<TutorialUI> tutorialUI;
    engine::Ref<OptionUI> optionUI;
    engine::Ref<CameraUI> cameraUI;
    // Taken on the first frame; read by menu navigation.
    bool IsAndroidTv = false;

    // The end of start-up, run when the login sequence reports completion.
    engine::Task<void> OnLoginFinished();

protected:
    void OnCreate() override;
    engine::Task<void> StartAsync() override;
    void OnFrame() override;

private:
    void ShowFrontLoading();
    bool KeepsTestPanel() const;
    void BackOnHomeScreen();
    void BackInRound();
};

}  // namespace Tromlet
