/*
 * Prepares a world to run the game: services and settings first, then the asset loader, the
 * templates and the two scenes. Systems already in the world are reused, and new ones are added
 * only where none is found.
 */
#include "game/scenes/GameScenes.h"

#include <exception>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "game/framework/AppServices.h"
#include "game/framework/AssetKinds.h"
#include "game/framework/Const.h"
#include "game/framework/Enum.h"
#include "game/framework/PictureShelf.h"
#include "game/popups/PopupTemplates.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/scenes/GameTemplates.h"
#include "game/scenes/RoundScene.h"

namespace Tromlet {
namespace {

void AddServices(engine::World& world, const engine::Settings& settings) {
    // Services found in the world keep their own quit handler, but the settings passed here are
    // still loaded below.
    if (!world.GetSystem<AppServices>()) {
        // Quitting the application ends the frame loop.
        world.AddSystem<AppServices>(settings).GetApplication().SetQuitHandler([&world] { world.Quit(); });
    }
    // Without a game secret no save can be read or written: the start stops (SettingsError).
    Const::LoadSettings(settings);
}

void AddAssetLoader(engine::World& world) {
    engine::AssetLoader* loader = world.GetSystem<engine::AssetLoader>();
    if (!loader) {
        // The catalogue is loaded only for a loader created here; one already present is used as
        // it is.
        loader = &world.AddSystem<engine::AssetLoader>(world);
        loader->LoadCatalogue();
    }
    PictureShelf* shelf = world.GetSystem<PictureShelf>();
    if (!shelf) shelf = &world.AddSystem<PictureShelf>();
    // Runs for a found loader as well as a new one; the shelf is never null by this point.
    RegisterAssetKinds(*loader, shelf);
}

}  // namespace

void RegisterGame(engine::World& world, const engine::Settings& settings) {
    AddServices(world, settings);
    AddAssetLoader(world);
    RegisterPopupTemplates(world);
    RegisterTutorialTemplates(world);
    RegisterGameTemplates(world);
    RegisterRoundTemplates(world);
    world.RegisterScene(static_cast<int>(Enum::Scene::Splash), "Splash", BuildSplashScene);
    world.RegisterScene(static_cast<int>(Enum::Scene::Game), "Game", BuildGameScene);
}

void RegisterGame(engine::World& world) {
    engine::Settings settings;
    try {
        settings = engine::Settings::Load();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The settings file was not read: ") + e.what());
    }
    // Outside the try, so an error thrown during registration reaches the caller. After a failed
    // read, settings is still default-constructed and goes through the same checks.
    RegisterGame(world, settings);
}

}  // namespace Tromlet
