#include "app/EngineSystems.h"

#include <algorithm>
#include <memory>

#include "app/Runner.h"
#include "app/HouseAdItems.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/LiveInputSource.h"
#include "engine/net/HttpSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDescribe.h"
#include "engine/platform/HouseAds.h"
#include "engine/platform/ScriptedAds.h"

namespace kickvane {
namespace {

engine::RenderBackend ChooseBackend(const Options& options) {
    if (!options.headless) return engine::RenderBackend::Window;
    // The headless twin draws only when someone will look at the pictures.
    return options.screenshots.empty() ? engine::RenderBackend::None : engine::RenderBackend::Offscreen;
}

}  // namespace

void AddEngineSystems(RunContext& context) {
    engine::World& world = context.world;
    const Options& options = context.options;

    auto& assets = world.AddSystem<engine::AssetLoader>(world);
    assets.LoadCatalogue();
    world.AddSystem<engine::HttpSystem>();

    engine::RenderOptions renderOptions;
    renderOptions.backend = ChooseBackend(options);
    renderOptions.width = options.ScreenWidth();
    renderOptions.height = options.ScreenHeight();
    auto& render = world.AddSystem<engine::RenderSystem>(renderOptions);
    world.AddSystem<engine::EventSystem>(&world);
    // Headless runs are silent but still record what was asked of the speakers.
    world.AddSystem<engine::AudioSystem>(world, options.headless ? std::make_unique<engine::SilentBackend>()
                                                                 : engine::AudioSystem::OpenSpeakers());

    // The house advertisement; headless, its twin ends each show as the settings say.
    engine::HouseAdsOptions adsOptions = engine::HouseAdsOptionsFrom(context.settings);
    adsOptions.items = HouseAdItemsFromShop(assets.Root());
    if (options.headless) {
        auto& ads = world.AddSystemAs<engine::AdsService, engine::ScriptedAds>(world, adsOptions);
        for (const std::string& placement : adsOptions.placements)
            ads.SetOutcome(placement, engine::ScriptedAdFrom(context.settings, placement));
    } else {
        world.AddSystemAs<engine::AdsService, engine::HouseAds>(world, adsOptions);
    }

    if (engine::LiveInputSource* live = context.live) {
        live->SetWindowToScreen([&render](engine::Vec2 windowPoint) {
            // A press on the bars beside the picture lands on the nearest edge of the screen.
            engine::RectF area = render.ScreenAreaInWindow();
            windowPoint.x = std::clamp(windowPoint.x, area.x, area.x + area.width);
            windowPoint.y = std::clamp(windowPoint.y, area.y, area.y + area.height);
            return render.WindowToScreen(windowPoint).value_or(engine::Vec2{});
        });
    }

    if (renderOptions.backend != engine::RenderBackend::None)
        context.hooks.screenshot = [&render](const std::string& file) { return render.Screenshot(file); };
    context.hooks.screenPointOf = [](engine::SceneObject& object) { return engine::ScreenCenterOf(object); };
    context.hooks.describers.push_back(
        [](const engine::Component& component, engine::JsonValue& entry) { engine::DescribeUi(component, entry); });
}

}  // namespace kickvane
