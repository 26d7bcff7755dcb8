#include "app/GameSetup.h"

#include <iostream>
#include <stdexcept>
#include <string>

#include "app/Autoplay.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/storage/DataDir.h"
#include "game/data/AnalyticsData.h"
#include "game/data/LocalSave.h"
#include "game/framework/AppServices.h"
#include "game/framework/Const.h"
#include "game/scenes/GameScenes.h"

namespace kickvane {

void AddGame(RunContext& context) {
    engine::World& world = context.world;
    // First the settings: a missing game secret must stop the start before any save is opened.
    Tromlet::Const::LoadSettings(context.settings);

    engine::DataDir dir(context.options.dataDir);
    if (!dir.Ensure()) throw std::runtime_error("the data directory " + dir.Path().string() + " cannot be used");
    const std::filesystem::path dataDir = dir.Path();

    // The game holds the store's lock for as long as it runs.
    auto& save = world.AddSystem<Tromlet::LocalSave>(dataDir);
    if (std::string why = save.Unusable(); !why.empty()) throw std::runtime_error(why);

    world.AddSystem<engine::AnalyticsService>(dataDir);
    // Nothing is collected until the player has answered the consent question.
    Tromlet::AnalyticsData::OnApplicationStart();

    auto& services = world.AddSystem<Tromlet::AppServices>(context.settings);
    services.GetApplication().SetQuitHandler([&world] { world.Quit(); });
    // A game that cannot go on ends a headless run at once; a window keeps its error screen up
    // until the player closes it. Either way the run fails.
    services.GetApplication().SetFailHandler([&world, headless = context.options.headless](const std::string&) {
        if (headless) world.Quit();
    });
    // A start that could not finish, or progress that could not be saved (after the player has
    // been told in the game), fails the run.
    context.hooks.runFailure = [&save, &services] {
        const std::string& failure = services.GetApplication().Failure();
        if (!failure.empty()) return "the game could not start: " + failure;
        return save.SaveFailure().empty() ? std::string() : "the game could not be saved: " + save.SaveFailure();
    };
    // The personal data page is a file the game writes into its own data directory.
    services.GetApplication().AllowLocalFolder(dataDir.string());

    Tromlet::RegisterGame(world, context.settings);
    if (context.options.autoplay) {
        // The bot looks at the scene each frame; its touches reach the input on the next one.
        ScreenPointOf pointOf = context.hooks.screenPointOf;
        world.AddSystem<Autoplay>(context.scripted, std::move(pointOf), std::cout, context.options.rounds,
                                  Autoplay::SeedFor(world.Random().GetSeed()),
                                  AutoplaySkill::Named(context.options.skill).value_or(AutoplaySkill{}));
    }
}

}  // namespace kickvane
