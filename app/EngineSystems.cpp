#include "app/EngineSystems.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Runner.h"
#include "app/HouseAdItems.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/LiveInputSource.h"
#include "engine/json/Json.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/LocalGamesService.h"
#include "engine/platform/Settings.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/SafeFile.h"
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

// server.caFile trusts a local server's certificate. One that cannot be read is reported and
// left out: the game still starts, and the server then counts as not reachable.
void AddHttp(engine::World& world, const engine::Settings& settings, bool headless) {
    engine::HttpClientOptions http;
    http.extraCaFile = settings.GetString("server.caFile");
    engine::HttpSystem* system = nullptr;
    try {
        system = &world.AddSystem<engine::HttpSystem>(http);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The setting server.caFile cannot be used: ") + e.what());
        system = &world.AddSystem<engine::HttpSystem>();
    }
    // Headless frames take no real time; the answers must not depend on how fast they go.
    system->SetSettle(headless);
}

// The face a game font file names ({"system": "/usr/share/fonts/..."}); empty when unreadable.
std::string FontFile(const std::filesystem::path& fontAsset) {
    std::string text, error;
    if (engine::ReadWholeFile(fontAsset, text, error) != engine::ReadResult::Read) return {};
    auto json = engine::TryParseJson(text);
    if (!json || !json->is_object() || !json->contains("system") || !(*json)["system"].is_string()) return {};
    return (*json)["system"].get<std::string>();
}

// The games service and the advertisements of a window, or their headless twins. A replay runs
// the kind its recording ran, so a window's session replays headless the same.
bool DesktopServices(const Options& options) {
    return options.replay.empty() ? !options.headless : options.desktopServices;
}

}  // namespace

engine::GamesService& AddGamesService(engine::World& world, const engine::Settings& settings, bool headless,
                                      const std::filesystem::path& dataDir, const std::filesystem::path& assetRoot) {
    auto options = engine::GamesServiceOptions::FromSettings(settings, headless);
    std::string table, error;
    const auto tableFile = assetRoot / "data" / "GamesService.json";
    if (engine::ReadWholeFile(tableFile, table, error) == engine::ReadResult::Read) {
        try {
            options.catalogue = engine::GamesCatalogue::FromTable(table, settings);
        } catch (const std::exception& e) {
            engine::Log::Error("The games-service table " + tableFile.string() + " cannot be used: " + e.what());
        }
    } else {
        engine::Log::Error("The games-service table " + tableFile.string() + " cannot be read");
    }
    options.pageStyle.headingFont = FontFile(assetRoot / "fonts" / "SuperMario256.font");
    options.pageStyle.bodyFont = FontFile(assetRoot / "fonts" / "Arial.font");

    if (headless) return world.AddSystemAs<engine::GamesService, engine::HeadlessGamesService>(world, std::move(options));
    options.recordFile = engine::DataDir(dataDir).FilePath(engine::GamesRecord::FileName);
    return world.AddSystemAs<engine::GamesService, engine::DesktopGamesService>(world, std::move(options));
}

void AddEngineSystems(RunContext& context) {
    engine::World& world = context.world;
    const Options& options = context.options;

    auto& assets = world.AddSystem<engine::AssetLoader>(world);
    assets.LoadCatalogue();
    // A recorded or replayed run waits for its answers too: the frame they arrive in is part of it.
    AddHttp(world, context.settings, options.headless || !options.record.empty() || !options.replay.empty());
    AddGamesService(world, context.settings, !DesktopServices(options), options.dataDir, assets.Root());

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
    if (!DesktopServices(options)) {
        auto& ads = world.AddSystemAs<engine::AdsService, engine::ScriptedAds>(world, adsOptions);
        for (const std::string& placement : adsOptions.placements)
            ads.SetOutcome(placement, engine::ScriptedAdFrom(context.settings, placement));
    } else {
        // A recorded or replayed window session waits for each notification where it is posted,
        // so the listeners' lines land in the same order in the replay as in the recording.
        adsOptions.deliverBeforeGoingOn = !options.record.empty() || !options.replay.empty();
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
    if (renderOptions.backend == engine::RenderBackend::Offscreen) {
        // Nobody sees a headless frame unless it is saved, so only those are drawn.
        render.SetDrawOnRequest(true);
        context.hooks.drawNextFrame = [&render] { render.RequestDraw(); };
    }
    // With no pixels kept at all, no frame is ever drawn: the draw list is not even walked.
    if (renderOptions.backend == engine::RenderBackend::None) render.SetDrawOnRequest(true);
    context.hooks.screenPointOf = [](engine::SceneObject& object) { return engine::ScreenCenterOf(object); };
    context.hooks.describers.push_back(
        [](const engine::Component& component, engine::JsonValue& entry) { engine::DescribeUi(component, entry); });
}

}  // namespace kickvane
