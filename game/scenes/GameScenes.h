#pragma once

namespace engine {
class Scene;
class Settings;
class World;
}  // namespace engine

namespace Tromlet {

// Everything the app needs to run the game: the platform services with the settings, the asset
// loader with the catalogue and the game's asset kinds, the templates, and the two scenes by build
// index (0 the splash, 1 the game). The app then loads scene 0. Systems the app added already
// (an asset loader, the services) are kept.
void RegisterGame(engine::World& world, const engine::Settings& settings);
// The same with the settings file found the usual way (see engine::Settings::Load).
void RegisterGame(engine::World& world);

// The scene builders, for tests and tools that build one scene on its own.
void BuildSplashScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);

}  // namespace Tromlet
