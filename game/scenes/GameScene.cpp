#include "engine/core/Scene.h"
#include "game/framework/GameScreen.h"
#include "game/scenes/GameScenes.h"

namespace Tromlet {

void BuildGameScene(engine::Scene& scene) {
    // The developer test panel's place; the game screen hides it once login has finished.
    engine::SceneObject& unitTest = scene.Create("UnitTest");

    auto& screen = scene.Create("GameScreen").Add<GameScreen>();
    screen.UnitTest = &unitTest;
}

}  // namespace Tromlet
