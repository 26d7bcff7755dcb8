#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/framework/GameScreen.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/RoundScene.h"
#include "game/scenes/TestPanel.h"
#include "game/widgets/TvNavigator.h"

namespace Tromlet {

void BuildGameScene(engine::Scene& scene) {
    // The developer test panel sits on its own canvas below the popups (which sort at 100); the
    // game screen hides it once login has finished.
    engine::SceneObject& developer = scene.Create("DeveloperCanvas");
    developer.Add<engine::Canvas>().SetSortOrder(50);

    auto& screen = scene.Create("GameScreen").Add<GameScreen>();
    screen.UnitTest = &BuildTestPanel(developer);
    // Remote, keyboard and controller navigation of the screens and popups, on a TV only.
    screen.Owner().Add<TvNavigator>();
    BuildRound(scene, &screen);
}

}  // namespace Tromlet
