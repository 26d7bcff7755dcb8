#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <thread>

#include "app/ExitCode.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/LiveInputSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/storage/DataDir.h"

namespace kickvane {
namespace {

using Clock = std::chrono::steady_clock;

// A stall longer than this (a breakpoint, a dragged window) counts as this much game time.
constexpr double kLongestFrame = 0.1;
constexpr int kFallbackFrameRate = 60;
constexpr double kTimeSlack = 1e-6;

// Closes the log file however the run ends.
struct LogFileGuard {
    bool open = false;
    ~LogFileGuard() {
        if (open) engine::Log::SetFile("");
    }
};

// An --assets choice lasts for its own run only (tests run many in one process).
struct AssetRootGuard {
    ~AssetRootGuard() { engine::AssetRoot::Override({}); }
};

// A failure that stops the run: on the terminal, and in the log file when there is one.
void Report(std::ostream& err, const std::string& message) {
    err << "kickvane: " << message << "\n";
    engine::Log::FileOnly(engine::LogLevel::Error, message);
}

std::string Seconds(double s) {
    std::string text = std::to_string(std::round(s * 1000) / 1000);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

Runner::Runner(Options options, AppHooks hooks) : _options(std::move(options)), _hooks(std::move(hooks)) {
    for (const TimedFile& f : _options.dumps) _actions.push_back({f.time, true, f.file});
    for (const TimedFile& f : _options.screenshots) _actions.push_back({f.time, false, f.file});
    std::stable_sort(_actions.begin(), _actions.end(),
                     [](const TimedAction& a, const TimedAction& b) { return a.time < b.time; });
}

// Everything that can fail before the world exists: the script, the files named on the command line.
bool Runner::Prepare(std::ostream& err, int& exitCode) {
    if (!_options.script.empty()) {
        try {
            _script = LoadScript(_options.script);
        } catch (const ScriptError& e) {
            Report(err, e.what());
            exitCode = ExitScriptError;
            return false;
        }
    }
    exitCode = ExitRuntimeFailure;
    if (!_options.assets.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(_options.assets) / "catalogue.json", ec)) {
            Report(err, "the asset folder " + _options.assets + " cannot be used: it holds no catalogue.json");
            return false;
        }
        engine::AssetRoot::Override(std::filesystem::absolute(_options.assets, ec));
    }
    if (!_options.dataDir.empty() && !engine::DataDir(_options.dataDir).Ensure()) {
        Report(err, "the data directory " + _options.dataDir + " cannot be used");
        return false;
    }
    if (!_options.settings.empty() && !std::ifstream(_options.settings)) {
        engine::Log::Error("The settings file " + _options.settings + " cannot be read");
        return false;
    }
    try {
        // A settings file that cannot be parsed stops the start: running on guessed values could
        // write saves under the wrong pass phrase.
        _settings = engine::Settings::Load(_options.settings);
    } catch (const engine::SettingsError& e) {
        Report(err, e.what());
        return false;
    }
    if (_options.tv) _settings.SetBool("tvMode", true);
    if (_options.devPanel) _settings.SetBool("developer.testPanel", true);
    return true;
}

int Runner::Run(std::ostream& err) {
    LogFileGuard logFile;
    AssetRootGuard assetRoot;
    if (!_options.logFile.empty()) {
        if (!engine::Log::SetFile(_options.logFile)) {
            err << "kickvane: the log file " << _options.logFile << " cannot be opened\n";
            return ExitRuntimeFailure;
        }
        logFile.open = true;
    }
    // The last catch inside the run, while the log file is still open to take the message.
    try {
        return Start(err);
    } catch (const std::exception& e) {
        Report(err, std::string("stopped by an unexpected failure: ") + e.what());
    } catch (...) {
        Report(err, "stopped by an unexpected failure");
    }
    return ExitRuntimeFailure;
}

int Runner::Start(std::ostream& err) {
    int exitCode = ExitOk;
    if (!Begin(err, exitCode)) return exitCode;
    auto last = Clock::now();
    for (;;) {
        auto frameStart = Clock::now();
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        if (!Step(dt)) break;
        if (_options.headless) continue;
        int fps = _world->GetTime().TargetFrameRate() > 0 ? _world->GetTime().TargetFrameRate() : kFallbackFrameRate;
        std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
    }
    return End();
}

bool Runner::Begin(std::ostream& err, int& exitCode) {
    exitCode = ExitOk;
    if (!Prepare(err, exitCode)) return false;
    exitCode = ExitRuntimeFailure;

    engine::WorldOptions worldOptions;
    worldOptions.settleBackgroundWork = _options.headless;
    // A headless run repeats byte for byte; a window plays differently each time unless seeded.
    worldOptions.randomSeed = _options.seed.value_or(_options.headless ? 1 : engine::RandomSource::ClockSeed());
    if (!_options.headless) {
        auto start = Clock::now();
        worldOptions.realClock = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    }
    // The world outlives this call: in a browser the page's frames drive it after Begin returns.
    _world = std::make_unique<engine::World>(std::move(worldOptions));
    engine::World& world = *_world;
    const engine::Vec2 screen{float(_options.ScreenWidth()), float(_options.ScreenHeight())};

    // The script player polls before input, so a click's tap is seen in the frame it happens.
    auto scripted = std::make_unique<engine::ScriptedInputSource>();
    engine::ScriptedInputSource& scriptedSource = *scripted;
    ScriptPlayer* player = nullptr;
    if (!_options.script.empty()) player = &world.AddSystem<ScriptPlayer>(_script, *scripted, screen, nullptr);
    _player = player;

    engine::Input& input = world.AddSystem<engine::Input>();
    engine::TapRules tapRules;
    tapRules.distance *= screen.y / Options::DefaultHeight;  // the default suits the default screen
    input.SetTapRules(tapRules);
    // TV mode comes from --tv or the settings; Enter then confirms like the remote's centre button.
    input.SetReturnActsAsButton0(_options.tv || _settings.GetBool("tvMode", false));
    input.AddSource(std::move(scripted));
    engine::LiveInputSource* live = nullptr;
    if (!_options.headless) {
        live = static_cast<engine::LiveInputSource*>(&input.AddSource(std::make_unique<engine::LiveInputSource>()));
        live->SetQuitHandler([&world] { world.Quit(); });
    }

    RunContext context{world, _options, _settings, input, scriptedSource, live, _hooks};
    try {
        // A window that cannot open, settings the game cannot use, a save it may not touch: each
        // stops the start with its message.
        if (_hooks.addSystems) _hooks.addSystems(context);
        if (_hooks.registerScenes) _hooks.registerScenes(world);
    } catch (const std::exception& e) {
        Report(err, e.what());
        return false;
    }
    if (player) player->SetScreenPointOf(_hooks.screenPointOf);
    // Describers come from the hooks as given and from the systems just added.
    for (auto& d : _hooks.describers) _dump.AddDescriber(d);

    if (!world.HasScene(0)) {
        engine::Log::Error("No scene is registered at build index 0; there is nothing to run");
        return false;
    }
    world.LoadScene(0);
    RunDueActions(world, false);
    exitCode = ExitOk;
    return true;
}

bool Runner::Step(double realSeconds) {
    engine::World& world = *_world;
    if (Finished(world, _frames)) return false;
    double dt = _options.headless ? _options.frameTime : std::min(kLongestFrame, realSeconds);
    if (_hooks.drawNextFrame && ScreenshotDueBy(world.GetTime().UnscaledTime() + dt)) _hooks.drawNextFrame();
    world.Frame(static_cast<float>(dt));
    ++_frames;
    RunDueActions(world, false);
    return !Finished(world, _frames);
}

int Runner::End() {
    engine::World& world = *_world;
    RunDueActions(world, true);
    world.Shutdown();
    if (_player && _player->Failed()) _failed = true;
    _player = nullptr;
    // Gone before the log file and the asset root of the run are let go.
    _world.reset();
    return _failed ? ExitRuntimeFailure : ExitOk;
}

Runner::~Runner() = default;

std::string Runner::SceneText() const { return _world ? _dump.Text(*_world) : std::string(); }

bool Runner::ScreenshotDueBy(double time) const {
    for (size_t i = _nextAction; i < _actions.size() && _actions[i].time <= time + kTimeSlack; ++i)
        if (!_actions[i].dump) return true;
    return false;
}

bool Runner::Finished(engine::World& world, int64_t frames) const {
    if (world.QuitRequested()) return true;
    if (_options.frames && frames >= *_options.frames) return true;
    return _options.seconds && world.GetTime().UnscaledTime() + kTimeSlack >= *_options.seconds;
}

// Writes the dumps and screenshots whose time has come; at the end of the run, reports the rest.
void Runner::RunDueActions(engine::World& world, bool atEnd) {
    double now = world.GetTime().UnscaledTime();
    for (; _nextAction < _actions.size(); ++_nextAction) {
        const TimedAction& a = _actions[_nextAction];
        if (a.time > now + kTimeSlack) {
            if (!atEnd) return;
            engine::Log::Error(std::string(a.dump ? "Scene dump " : "Screenshot ") + a.file + " at " + Seconds(a.time) +
                               " s was not written: the run ended at " + Seconds(now) + " s");
            _failed = true;
            continue;
        }
        std::string error;
        if (a.dump) {
            if (!_dump.Write(world, a.file, &error)) {
                engine::Log::Error("Scene dump failed: " + error);
                _failed = true;
            }
        } else if (!_hooks.screenshot) {
            engine::Log::Error("Screenshot " + a.file + " cannot be taken: no drawing backend is running");
            _failed = true;
        } else if (!_hooks.screenshot(a.file)) {
            engine::Log::Error("Screenshot " + a.file + " could not be saved");
            _failed = true;
        }
    }
}

}  // namespace kickvane
