#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace Tromlet {

class GameScreen;
class HomeUI;
class ShopUI;

// The screens around the round as templates: "ShopScreen" (the shop canvas over its own camera,
// and the preview stage far off the pitch with the camera that draws it into the shop's window)
// and "OptionsScreen" (options, credits, consent and privacy-policy pages).
void RegisterScreenTemplates(engine::World& world);

// Wires the shop and the options screen to the home screen and the game screen, as a scene file
// would. shopRoot and optionsRoot are the instantiated templates.
void WireScreens(engine::SceneObject& shopRoot, engine::SceneObject& optionsRoot, HomeUI& home, GameScreen* screen);

}  // namespace Tromlet
