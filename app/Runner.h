#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Recording.h"
#include "app/SceneDump.h"
#include "app/ScriptPlayer.h"
#include "engine/platform/Settings.h"

namespace engine {
class Input;
class LiveInputSource;
class ScriptedInputSource;
class World;
}  // namespace engine

namespace kickvane {

struct AppHooks;
class SessionRecording;

// What a hook that adds systems gets to work with.
struct RunContext {
    engine::World& world;
    const Options& options;
    // The settings file the run started with (--settings, the user's, or the committed defaults).
    const engine::Settings& settings;
    engine::Input& input;
    // The scripted input source every run has (script and autoplay gestures go through it).
    engine::ScriptedInputSource& scripted;
    // The window's event reader; null in a headless run. Set its window-to-screen mapping here.
    engine::LiveInputSource* live;
    // The hooks themselves, so that the systems added can fill in screenPointOf and screenshot.
    AppHooks& hooks;
};

// What the rest of the program plugs into the harness: the scenes, and the modules that know how
// to draw, where things are on the screen and what a label says.
struct AppHooks {
    // Registers the scenes by build index; the run starts with build index 0.
    std::function<void(engine::World&)> registerScenes;
    // Adds the systems that come after input (drawing, sound, UI), choosing headless backends
    // when options.headless is set.
    std::function<void(RunContext&)> addSystems;
    // Script clicks ask this where an object shows on the screen.
    ScreenPointOf screenPointOf;
    // Saves the screen as a PNG file; false when it could not.
    std::function<bool(const std::string& file)> screenshot;
    // Set when the drawing backend draws only the frames asked for: the runner asks for those
    // whose end a screenshot is due at.
    std::function<void()> drawNextFrame;
    std::vector<ComponentDescriber> describers;
    // Asked once the run has ended and the game has written what it had pending: a failure of the
    // game's own that makes the run fail (progress that could not be saved); empty when none.
    std::function<std::string()> runFailure;
};

// Builds the world, plays the script, writes the timed dumps and screenshots, and runs the frame
// loop until the frame or time bound, or until the game quits. Headless runs take a fixed frame
// time and never sleep, so the same script and data give the same run; a window measures its
// frames and keeps to the target frame rate.
class Runner {
public:
    Runner(Options options, AppHooks hooks);

    ~Runner();

    // Returns the exit code. Script errors go to err; runtime failures to the log.
    int Run(std::ostream& err);

    // The same run, one frame at a time, for a host that drives the frames itself (the browser's
    // animation frames). Begin builds the world and loads the first scene; false, with exitCode,
    // when the run cannot start. Step plays one frame of the given real length and says whether
    // the run goes on. End closes the world and returns the exit code.
    bool Begin(std::ostream& err, int& exitCode);
    bool Step(double realSeconds);
    int End();
    // The world between Begin and End (for the page's own tools); null before and after.
    engine::World* GetWorld() { return _world.get(); }
    // The scene as the timed dumps write it.
    std::string SceneText() const;

private:
    struct TimedAction {
        double time;
        bool dump;
        std::string file;
    };
    bool Prepare(std::ostream& err, int& exitCode);
    // Loads the recording to replay and lays out its settings and data in a folder of its own.
    bool PrepareReplay(std::ostream& err, int& exitCode);
    // The first part of a recording: how the run starts, and the data directory's files.
    Recording StartRecording(uint64_t seed) const;
    // What the run ended with, for a recording's end section and a replay's comparison.
    RecordingEnd EndState() const;
    int CheckReplay(std::ostream& err, const RecordingEnd& end) const;
    // A screenshot not yet taken whose time comes by then.
    bool ScreenshotDueBy(double time) const;
    int Start(std::ostream& err);
    void RunDueActions(engine::World& world, bool all);
    bool Finished(engine::World& world, int64_t frames) const;

    Options _options;
    AppHooks _hooks;
    Script _script;
    engine::Settings _settings;
    SceneDump _dump;
    std::vector<TimedAction> _actions;
    size_t _nextAction = 0;
    bool _failed = false;
    std::unique_ptr<engine::World> _world;
    ScriptPlayer* _player = nullptr;
    int64_t _frames = 0;
    // Where Begin reported to; End reports there too.
    std::ostream* _err = nullptr;

    // A recorded or replayed run (see Recording).
    bool _session = false;
    std::unique_ptr<Recording> _replay;
    size_t _replayFrame = 0;
    double _lastStep = 0;
    std::filesystem::path _replayFolder;
    SessionRecording* _recorder = nullptr;
    // A replay's scripted source, which no script feeds, and a watched replay's window reader.
    std::unique_ptr<engine::ScriptedInputSource> _idleScripted;
    std::unique_ptr<engine::LiveInputSource> _watchWindow;
    // The log lines written while the scenes run, counted and digested for the end section.
    int _logSink = 0;
    uint64_t _logLines = 0;
    std::string _logText;
};

}  // namespace kickvane
