#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Tromlet {

class Ball;
class CameraMotor;
class GoalEffect;
class OptionUI;
class ShopUI;
class TapArea;
class Timer;
class TutorialUI;

// The home screen and the switch between being at home and playing: a round hides the home
// panels, resets the ball and the goal and starts the clock; coming home reverses that.
class HomeUI : public engine::Component {
public:
    engine::Ref<engine::Button> Setting;
    engine::Ref<engine::Button> Play;
    engine::Ref<engine::Button> Tutorial;
    engine::Ref<engine::Button> Shop;
    engine::Ref<engine::Button> Leaderboard;
    // Beside Ranks: the games service's achievements page.
    engine::Ref<engine::Button> Achievements;
    // The best round so far (the leaderboard's goals).
    engine::Ref<engine::Label> BestRound;
    engine::Ref<engine::SceneObject> OptionUI;
    // The field OptionUI above hides the class of that name inside this class, so the type needs
    // its namespace; the same goes for ShopUI and Ball.
    engine::Ref<Tromlet::OptionUI> optionUI;
    engine::Ref<engine::SceneObject> homeUI;
    engine::Ref<engine::SceneObject> LineUI;
    engine::Ref<engine::SceneObject> ShopUI;
    engine::Ref<engine::SceneObject> ShopCanvas;
    engine::Ref<Tromlet::ShopUI> shopUI;
    engine::Ref<engine::SceneObject> GameUI;
    engine::Ref<engine::SceneObject> GoalType;
    engine::Ref<engine::SceneObject> ball;
    engine::Ref<engine::SceneObject> trail;
    engine::Ref<engine::SceneObject> GoalGate;
    engine::Ref<Tromlet::Ball> Ball;
    // Marks where a round starts: the ball takes both position and rotation from its mark, the
    // gate only the position.
    engine::Ref<engine::SceneObject> BallDefaultPos;
    engine::Ref<engine::SceneObject> GoalGateDefaultPos;
    engine::Ref<Tromlet::Timer> timer;
    engine::Ref<TapArea> tapArea;
    engine::Ref<CameraMotor> cameraMotor;
    engine::Ref<GoalEffect> goalEffect;
    engine::Ref<TutorialUI> tutorialUI;
    // This and the labels below are filled from the player record in HomeUIOn, so they show the
    // totals as of the last return home.
    engine::Ref<engine::Label> Salary;
    engine::Ref<engine::Label> TotalGoals;
    engine::Ref<engine::Label> Goal;
    engine::Ref<engine::Label> LongShootGoal;
    engine::Ref<engine::Label> CrossbarGoal;
    engine::Ref<engine::Label> LongCrossbarGoal;
    engine::Ref<engine::Label> DribbleGoal;

    // True from HomeUIOff until the next HomeUIOn.
    bool GameStart = false;
    // HomeUI raises these three flags on opening a section but does not lower them; for the
    // options, OptionUI::BackClicked does.
    bool InOptionUI = false;
    bool InShopUI = false;
    bool InTutorialUI = false;
    // Rounds started since the last advertisement; not stored.
    int InterstitialAdsShowUp = 0;

    void PlayClicked();
    void SettingClicked();
    void TutorialClicked();
    void ShopClicked();
    void LeaderboardClicked();
    void AchievementsClicked();
    void HomeUIOn();
    void HomeUIOff();

protected:
    void OnFirstFrame() override;

private:
    // The games service's page, or the popup saying why it cannot open.
    void OpenServicePage(bool achievements);
    void ApplyEquipped();
    void ShowLines(bool secondLine);
};

}  // namespace Tromlet
