// The game in a browser page: the page's animation frames drive the same runner the desktop's loop
// does. The page (dist/web/index.html) mounts the save folder, fetches the settings and passes the
// arguments; this file only turns its frames into the runner's steps.
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSystems.h"
#include "app/ExitCode.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Autoplay.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/Persist.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/json/Json.h"

extern "C" void kv_keep_page_helpers();

namespace {

// The page's test mode asks for this flag: the autoplay bot then only advises where a player
// would touch, into a source of its own that feeds nothing; the browser test reads the advice and
// makes the touches through the browser, as a player's thumb would.
constexpr const char* kTouchAdviceFlag = "--touch-advice";

struct Page {
    std::unique_ptr<kickvane::Runner> runner;
    std::unique_ptr<engine::ScriptedInputSource> advice;
    std::string text;  // the last answer handed to the page
    double lastFrame = 0.0;
    // The engine's own frame cost, for the page to read (a played round's average).
    double frameCostTotal = 0.0;
    long long frames = 0;
};

// Lives as long as the page: the browser calls back into it after main has returned.
Page& ThePage() {
    static Page page;
    return page;
}

void Frame(void*) {
    Page& page = ThePage();
    double now = emscripten_get_now();
    double dt = page.lastFrame > 0.0 ? (now - page.lastFrame) / 1000.0 : 0.0;
    page.lastFrame = now;
    bool goesOn = false;
    try {
        goesOn = page.runner->Step(dt);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("stopped by an unexpected failure: ") + e.what());
    }
    page.frameCostTotal += emscripten_get_now() - now;
    ++page.frames;
    if (goesOn) return;
    emscripten_cancel_main_loop();
    int code = page.runner->End();
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, code);
}

}  // namespace

extern "C" {
// The page's figures: the mean engine frame in milliseconds since the last reset, and the reset.
EMSCRIPTEN_KEEPALIVE double kv_mean_frame_ms() {
    Page& page = ThePage();
    return page.frames ? page.frameCostTotal / double(page.frames) : 0.0;
}
EMSCRIPTEN_KEEPALIVE void kv_reset_frame_costs() {
    ThePage().frameCostTotal = 0.0;
    ThePage().frames = 0;
}
// The scene as a dump file has it (names, texts, where each control is on the screen).
EMSCRIPTEN_KEEPALIVE const char* kv_scene_dump() {
    Page& page = ThePage();
    page.text = page.runner ? page.runner->SceneText() : std::string();
    return page.text.c_str();
}
// How far the store's writes have got in the browser's IndexedDB, as JSON:
// {"handed":n,"kept":n,"failures":n,"lastFailure":"..."}. A write is acknowledged once kept.
EMSCRIPTEN_KEEPALIVE const char* kv_save_progress() {
    const engine::PersistProgress p = engine::Persisted();
    ThePage().text = engine::JsonValue{{"handed", p.handed},
                                       {"kept", p.kept},
                                       {"failures", p.failures},
                                       {"lastFailure", p.lastFailure}}
                         .dump();
    return ThePage().text.c_str();
}
// The touches the bot advises by now, as JSON: [{"type":"down"|"move"|"up","id":n,"x":..,"y":..}]
// in screen pixels (origin bottom left). Empty without the advice flag.
EMSCRIPTEN_KEEPALIVE const char* kv_touch_advice() {
    Page& page = ThePage();
    engine::JsonValue list = engine::JsonValue::array();
    engine::World* world = page.runner ? page.runner->GetWorld() : nullptr;
    if (page.advice && world) {
        std::vector<engine::InputEvent> events;
        page.advice->Poll(world->GetTime().UnscaledTime(), events);
        for (const engine::InputEvent& e : events) {
            const char* type = e.type == engine::InputEventType::FingerDown   ? "down"
                               : e.type == engine::InputEventType::FingerMove ? "move"
                               : e.type == engine::InputEventType::FingerUp   ? "up"
                                                                               : nullptr;
            if (!type) continue;
            list.push_back({{"type", type}, {"id", e.pointer}, {"x", e.position.x}, {"y", e.position.y}});
        }
    }
    page.text = list.dump();
    return page.text.c_str();
}
}

int main(int argc, char** argv) {
    kv_keep_page_helpers();
    std::vector<std::string> args(argv + 1, argv + argc);
    bool advise = false;
    if (auto it = std::find(args.begin(), args.end(), kTouchAdviceFlag); it != args.end()) {
        advise = true;
        args.erase(it);
    }
    Page& page = ThePage();
    if (advise) page.advice = std::make_unique<engine::ScriptedInputSource>();
    kickvane::AppHooks hooks;
    hooks.addSystems = [&page](kickvane::RunContext& context) {
        kickvane::AddEngineSystems(context);
        kickvane::AddGame(context);
        if (page.advice)
            context.world.AddSystem<kickvane::Autoplay>(*page.advice, context.hooks.screenPointOf, std::cout,
                                                        std::nullopt,
                                                        kickvane::Autoplay::SeedFor(context.world.Random().GetSeed()));
    };
    kickvane::Options options;
    try {
        options = kickvane::ParseOptions(args);
    } catch (const kickvane::UsageError& e) {
        std::cerr << "kickvane: " << e.what() << "\n";
        return kickvane::ExitUsageError;
    }
    page.runner = std::make_unique<kickvane::Runner>(std::move(options), std::move(hooks));
    int exitCode = kickvane::ExitOk;
    try {
        if (!page.runner->Begin(std::cerr, exitCode)) {
            EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, exitCode);
            return exitCode;
        }
    } catch (const std::exception& e) {
        std::cerr << "kickvane: stopped by an unexpected failure: " << e.what() << "\n";
        return kickvane::ExitRuntimeFailure;
    }
    EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
    // Zero frames per second: the browser's animation frames set the pace (and stop in a hidden tab).
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
    return kickvane::ExitOk;
}
