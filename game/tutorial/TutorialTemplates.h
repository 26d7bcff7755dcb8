#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace Tromlet {

// Registers the guided tutorial's templates under their asset addresses: "TutorialCanvas",
// "TutorialBox", "TutorialArrow", "TutorialMask", "TutorialOverlay".
void RegisterTutorialTemplates(engine::World& world);

void BuildTutorialCanvas(engine::SceneObject& root);
void BuildTutorialBox(engine::SceneObject& root);
void BuildTutorialArrow(engine::SceneObject& root);
void BuildTutorialMask(engine::SceneObject& root);
void BuildTutorialOverlay(engine::SceneObject& root);

}  // namespace Tromlet
