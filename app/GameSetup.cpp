#include "app/GameSetup.h"

#include <iostream>

#include "app/Autoplay.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/storage/DataDir.h"
#include "game/data/AnalyticsData.h"
#include "game/data/LocalSave.h"
#include "game/framework/AppServices.h"
#include "game/scenes/GameScenes.h"

namespace kickvane {

void AddGame(RunContext& context) {
    engine::World& world = context.world;
    const std::filesystem::path dataDir = engine::DataDir::Resolve(context.options.dataDir);

    world.AddSystem<Tromlet::LocalSave>(dataDir);
    world.AddSystem<engine::AnalyticsService>(dataDir);
    // Nothing is collected until the player has answered the consent question.
    Tromlet::AnalyticsData::OnApplicationStart();

    auto& services = world.AddSystem<Tromlet::AppServices>(context.settings);
    services.GetApplication().SetQuitHandler([&world] { world.Quit(); });
    // The personal data page is a file the game writes into its own data directory.
    services.GetApplication().AllowLocalFolder(dataDir.string());

    Tromlet::RegisterGame(world, context.settings);
    if (context.options.autoplay) {
        // The bot looks at the scene each frame; its touches reach the input on the next one.
        ScreenPointOf pointOf = context.hooks.screenPointOf;
        world.AddSystem<Autoplay>(context.scripted, std::move(pointOf), std::cout, context.options.rounds);
    }
}

}  // namespace kickvane
