#include "app/Runner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <thread>

#include <sys/stat.h>

#include <cstdlib>

#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/SessionRecording.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/FileWriter.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/LiveInputSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/json/Json.h"
#include "engine/platform/GamesRecord.h"
#include "engine/platform/LocalGamesService.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SafeFile.h"
#include "game/data/LocalSave.h"

namespace kickvane {
namespace {

using Clock = std::chrono::steady_clock;

// A stall longer than this (a breakpoint, a dragged window) counts as this much game time.
constexpr double kLongestFrame = 0.1;
// Used for pacing when the world's target frame rate is zero or negative.
constexpr int kFallbackFrameRate = 60;
// Frame times are passed on as floats, so their sum can land just short of a round time: 0.01 as a
// float is about 0.0099999998, and a hundred such steps give about 0.99999998. With this slack an
// action or time bound at 1 s still falls on that frame, not one later.
constexpr double kTimeSlack = 1e-6;

// Closes the log file however the run ends.
struct LogFileGuard {
    // Set only after SetFile has succeeded, so a run without a log file leaves the log's target
    // alone.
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

// The recorded frames' input, each frame's events handed over at that frame's poll.
class ReplaySource : public engine::InputSource {
public:
    ReplaySource(const Recording& recording, const size_t& frame) : _recording(recording), _frame(frame) {}
    void Poll(double, std::vector<engine::InputEvent>& out) override {
        if (_frame >= _recording.frames.size() || _frame == _delivered) return;
        _delivered = _frame;
        const auto& events = _recording.frames[_frame].events;
        out.insert(out.end(), events.begin(), events.end());
    }

private:
    const Recording& _recording;
    const size_t& _frame;
    size_t _delivered = SIZE_MAX;
};

// What a recording copies of the data directory: the game's own files, not locks, leftovers of a
// killed writer or files set aside.
bool IsRecordedFile(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) return false;
    const std::string name = entry.path().filename().string();
    for (const char* skip : {".lock", ".tmp-", ".corrupt-", ".unreadable-"})
        if (name.find(skip) != std::string::npos) return false;
    return true;
}

// Rounds to milliseconds for messages. to_string gives six decimals, so 1.5 starts as "1.500000"
// and is trimmed to "1.5", while 2 becomes "2." and then "2". The decimal point stops the
// trimming, which keeps the zeros of a number such as 100.
std::string Seconds(double s) {
    std::string text = std::to_string(std::round(s * 1000) / 1000);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

// Merges both lists into one ordered by time. The sort is stable, so at equal times dumps come
// before screenshots and each kind keeps its command-line order. RunDueActions and ScreenshotDueBy
// stop at the first action not yet due and depend on this order.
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
    // access, not an open: opening a pipe would wait for its writer.
    if (!_options.settings.empty() && ::access(_options.settings.c_str(), R_OK) != 0) {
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
    if (!Begin(err, exitCode)) {
        // Gone before the log file and the asset root of the run are let go.
        _world.reset();
        return exitCode;
    }
    auto last = Clock::now();
    for (;;) {
        auto frameStart = Clock::now();
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        if (!Step(dt)) break;
        if (_options.headless) continue;
        if (_replay) {
            // A watched replay keeps the recorded pace.
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(_lastStep));
            continue;
        }
        int fps = _world->GetTime().TargetFrameRate() > 0 ? _world->GetTime().TargetFrameRate() : kFallbackFrameRate;
        std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
    }
    return End();
}

bool Runner::Begin(std::ostream& err, int& exitCode) {
    exitCode = ExitOk;
    _err = &err;
    if (!_options.replay.empty() && !PrepareReplay(err, exitCode)) return false;
    if (!Prepare(err, exitCode)) return false;
    exitCode = ExitRuntimeFailure;
    _session = !_options.record.empty() || _replay;

    engine::WorldOptions worldOptions;
    // A recorded run waits for its loads within the frame, as a headless one does, so that its
    // replay sees them finish in the same frames.
    worldOptions.settleBackgroundWork = _options.headless || _session;
    // A headless run repeats byte for byte; a window plays differently each time unless seeded.
    worldOptions.randomSeed = _options.seed.value_or(_options.headless ? 1 : engine::RandomSource::ClockSeed());
    if (!_options.headless && !_session) {
        auto start = Clock::now();
        worldOptions.realClock = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    }
    const uint64_t seed = worldOptions.randomSeed;
    // The world outlives this call: in a browser the page's frames drive it after Begin returns.
    _world = std::make_unique<engine::World>(std::move(worldOptions));
    engine::World& world = *_world;
    const engine::Vec2 screen{float(_options.ScreenWidth()), float(_options.ScreenHeight())};

    std::unique_ptr<Recording> recordingStart;
    if (_session) {
        // Taken before the game opens its save: the records as the session found them.
        if (!_options.record.empty()) recordingStart = std::make_unique<Recording>(StartRecording(seed));
        const int64_t start = _replay ? _replay->clockMilliseconds : recordingStart->clockMilliseconds;
        engine::WallClock::SetSource([&world, start] {
            return start + static_cast<int64_t>(std::llround(world.GetTime().RealTimeSinceStartup() * 1000));
        });
    }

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
    engine::LiveInputSource* live = nullptr;
    if (_replay) {
        // Only the recorded input reaches the game; a watched replay's window is read for its
        // close button alone.
        input.AddSource(std::make_unique<ReplaySource>(*_replay, _replayFrame));
        _idleScripted = std::move(scripted);
        if (!_options.headless) {
            _watchWindow = std::make_unique<engine::LiveInputSource>();
            live = _watchWindow.get();
            live->SetQuitHandler([&world] { world.Quit(); });
        }
    } else {
        input.AddSource(std::move(scripted));
        if (!_options.headless) {
            live = static_cast<engine::LiveInputSource*>(&input.AddSource(std::make_unique<engine::LiveInputSource>()));
            live->SetQuitHandler([&world] { world.Quit(); });
        }
    }
    if (recordingStart) {
        _recorder = &world.AddSystemAs<engine::SessionRecorder, SessionRecording>(std::move(*recordingStart),
                                                                                   _options.record, _options.recordLast);
        SessionRecording* recorder = _recorder;
        input.SetEventObserver([recorder](double, const std::vector<engine::InputEvent>& events) {
            recorder->AddEvents(events);
        });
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
    // The lines the scenes write are part of what a replay must repeat.
    if (_session)
        _logSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
            ++_logLines;
            _logText += std::to_string(static_cast<int>(level));
            _logText += ' ';
            _logText += message;
            _logText += '\n';
        });
    world.LoadScene(0);
    RunDueActions(world, false);
    exitCode = ExitOk;
    return true;
}

bool Runner::Step(double realSeconds) {
    engine::World& world = *_world;
    if (Finished(world, _frames)) return false;
    double dt = _replay            ? _replay->frames[_replayFrame].deltaTime
                : _options.headless ? _options.frameTime
                                    : std::min(kLongestFrame, realSeconds);
    _lastStep = dt;
    if (_hooks.drawNextFrame && ScreenshotDueBy(world.GetTime().UnscaledTime() + dt)) _hooks.drawNextFrame();
    if (_recorder) _recorder->BeginFrame(static_cast<float>(dt));
    if (_watchWindow) {
        std::vector<engine::InputEvent> ignored;
        _watchWindow->Poll(world.GetTime().UnscaledTime(), ignored);
    }
    world.Frame(static_cast<float>(dt));
    if (_recorder) _recorder->EndFrame();
    if (_replay) ++_replayFrame;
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
    if (_hooks.runFailure) {
        if (std::string failure = _hooks.runFailure(); !failure.empty()) {
            Report(*_err, failure);
            _failed = true;
        }
    }
    int result = _failed ? ExitRuntimeFailure : ExitOk;
    if (_session) {
        engine::Log::RemoveSink(_logSink);
        _logSink = 0;
        RecordingEnd end = EndState();
        if (_recorder) {
            std::string error;
            if (!_recorder->Finish(end, error)) {
                Report(*_err, error);
                result = ExitRuntimeFailure;
            }
        }
        if (_replay && result == ExitOk) result = CheckReplay(*_err, end);
    }
    _recorder = nullptr;
    // Gone before the log file and the asset root of the run are let go.
    _world.reset();
    if (_session) engine::WallClock::SetSource({});
    return result;
}

Runner::~Runner() {
    if (_logSink) engine::Log::RemoveSink(_logSink);
    _world.reset();
    if (_session) engine::WallClock::SetSource({});
    std::error_code ec;
    if (!_replayFolder.empty()) std::filesystem::remove_all(_replayFolder, ec);
}

std::string Runner::SceneText() const { return _world ? _dump.Text(*_world) : std::string(); }

bool Runner::PrepareReplay(std::ostream& err, int& exitCode) {
    try {
        _replay = std::make_unique<Recording>(LoadRecording(_options.replay));
    } catch (const RecordingError& e) {
        Report(err, e.what());
        exitCode = ExitScriptError;
        return false;
    }
    exitCode = ExitRuntimeFailure;
    const Recording& r = *_replay;
    if (r.build != Version())
        engine::Log::Warning("The recording was made by build " + r.build + " and this is " + Version() +
                             ": its replay may go differently");
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "kickvane-replay-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        Report(err, "no folder for the replay could be made in " + std::filesystem::temp_directory_path(ec).string());
        return false;
    }
    _replayFolder = folder;

    // The recorded settings, with the secrets the recording left out taken from this player's own.
    const std::filesystem::path ownFile = engine::Settings::Resolve(_options.settings);
    std::string own, error;
    if (!ownFile.empty() && engine::ReadWholeFile(ownFile, own, error, engine::Settings::MaxFileBytes) !=
                                engine::ReadResult::Read) {
        if (!_options.settings.empty()) {
            Report(err, "the settings file " + ownFile.string() + " cannot be read: " + error);
            return false;
        }
        own.clear();
    }
    std::string settings;
    try {
        settings = SettingsWithSecrets(r.settingsJson, r.secrets, own);
    } catch (const std::exception& e) {
        Report(err, "the replay's secrets cannot be taken from " + ownFile.string() + ": " + e.what());
        return false;
    }
    const std::filesystem::path settingsFile = _replayFolder / "settings.json";
    if (!engine::WriteFileAtomically(settingsFile, settings, error)) {
        Report(err, error);
        return false;
    }

    // A fresh copy of the records the session started with.
    std::filesystem::path data = _options.dataDir.empty() ? _replayFolder / "data" : std::filesystem::path(_options.dataDir);
    if (!_options.dataDir.empty() && std::filesystem::exists(data, ec) && !std::filesystem::is_empty(data, ec)) {
        Report(err, "the replay starts from the recorded records and needs an empty data directory; " + data.string() +
                        " is not empty");
        return false;
    }
    std::filesystem::create_directories(data, ec);
    ::chmod(data.c_str(), 0700);
    for (const RecordedFile& f : r.files) {
        if (!engine::WriteFileAtomically(data / f.name, f.bytes, error)) {
            Report(err, error);
            return false;
        }
    }

    _options.settings = settingsFile.string();
    _options.dataDir = data.string();
    _options.seed = r.seed;
    _options.width = r.width;
    _options.height = r.height;
    _options.tv = r.tv;
    _options.devPanel = r.devPanel;
    _options.headless = !_options.watch;
    _options.desktopServices = r.window;
    if (_options.until) _options.seconds = *_options.until;
    return true;
}

Recording Runner::StartRecording(uint64_t seed) const {
    Recording r;
    r.build = Version();
    r.seed = seed;
    r.width = _options.ScreenWidth();
    r.height = _options.ScreenHeight();
    r.window = !_options.headless;
    r.tv = _options.tv;
    r.devPanel = _options.devPanel;
    r.clockMilliseconds = engine::WallClock::SystemMilliseconds();
    std::string text = "{}", error;
    if (!_settings.Source().empty() &&
        engine::ReadWholeFile(_settings.Source(), text, error, engine::Settings::MaxFileBytes) != engine::ReadResult::Read)
        text = "{}";
    try {
        // The account a window signs in with when none is set is the system user's: the replay
        // may run under another one, so the recording names it.
        engine::JsonValue tree = engine::ParseJson(text);
        if (r.window && _settings.GetString("gamesService.account").empty()) {
            if (!tree["gamesService"].is_object()) tree["gamesService"] = engine::JsonValue::object();
            tree["gamesService"]["account"] = engine::LocalProfileAccount();
        }
        text = engine::ToCompactText(tree);
    } catch (const std::exception&) {
        text = "{}";
    }
    r.settingsJson = SettingsWithoutSecrets(text, r.secrets);
    const std::filesystem::path dir = engine::DataDir(_options.dataDir).Path();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!IsRecordedFile(entry)) continue;
        RecordedFile file{entry.path().filename().string(), {}};
        if (engine::ReadWholeFile(entry.path(), file.bytes, error, engine::PrefStore::MaxFileBytes) ==
            engine::ReadResult::Read)
            r.files.push_back(std::move(file));
        else
            engine::Log::Warning("The recording leaves out " + entry.path().string() + ": " + error);
    }
    std::sort(r.files.begin(), r.files.end(), [](const RecordedFile& a, const RecordedFile& b) { return a.name < b.name; });
    return r;
}

RecordingEnd Runner::EndState() const {
    RecordingEnd end;
    end.frames = _frames;
    const std::filesystem::path dir = engine::DataDir(_options.dataDir).Path();
    // The records as the game reads them: their stored text is encrypted afresh at every save.
    Tromlet::LocalSave save(dir, engine::PrefStore::OpenOptions{true, 0});
    for (const char* key : {"User", "Device"}) {
        std::string state = "none";
        try {
            if (auto json = save.ReadJson(key)) state = Digest(*json);
        } catch (const std::exception&) {
            state = "unreadable";
        }
        end.digests.emplace_back(key, state);
    }
    // The games service's file too (scores and achievements); the analytics file is left out, as
    // it names the machine's system and release.
    std::string bytes, error;
    auto read = engine::ReadWholeFile(dir / engine::GamesRecord::FileName, bytes, error);
    end.digests.emplace_back(engine::GamesRecord::FileName, read == engine::ReadResult::Read ? Digest(bytes) : "none");
    end.logLines = _logLines;
    end.logDigest = Digest(_logText);
    return end;
}

int Runner::CheckReplay(std::ostream& err, const RecordingEnd& end) const {
    const Recording& r = *_replay;
    std::string skip;
    if (!r.end) skip = "the recording has no end section (its run did not end normally)";
    else if (r.droppedSeconds > 0) skip = "the recording keeps only the last part of its session";
    else if (_options.until) skip = "the replay stopped early (--until)";
    if (!skip.empty()) {
        engine::Log::Info("The replay was not compared with its recording: " + skip);
        return ExitOk;
    }
    std::vector<std::string> differences;
    if (end.frames != r.end->frames)
        differences.push_back(std::to_string(end.frames) + " frames, the recording " + std::to_string(r.end->frames));
    for (const auto& recorded : r.end->digests) {
        const std::string& name = recorded.first;
        auto mine = std::find_if(end.digests.begin(), end.digests.end(), [&](const auto& d) { return d.first == name; });
        if (mine == end.digests.end() || mine->second != recorded.second) differences.push_back("the " + name + " record");
    }
    if (end.logLines != r.end->logLines || end.logDigest != r.end->logDigest)
        differences.push_back("the log (" + std::to_string(end.logLines) + " lines, the recording " +
                              std::to_string(r.end->logLines) + ")");
    if (differences.empty()) {
        engine::Log::Info("The replay matches its recording: " + std::to_string(end.frames) + " frames");
        return ExitOk;
    }
    std::string list;
    for (const std::string& d : differences) list += (list.empty() ? "" : "; ") + d;
    Report(err, "the replay of " + _options.replay + " ended differently from its recording: " + list);
    return ExitRuntimeFailure;
}

// Looks ahead without moving _nextAction. Dumps are passed over, since they need no drawing.
bool Runner::ScreenshotDueBy(double time) const {
    for (size_t i = _nextAction; i < _actions.size() && _actions[i].time <= time + kTimeSlack; ++i)
        if (!_actions[i].dump) return true;
    return false;
}

bool Runner::Finished(engine::World& world, int64_t frames) const {
    if (world.QuitRequested()) return true;
    if (_replay && _replayFrame >= _replay->frames.size()) return true;
    if (_options.frames && frames >= *_options.frames) return true;
    return _options.seconds && world.GetTime().UnscaledTime() + kTimeSlack >= *_options.seconds;
}

// Writes the dumps and screenshots whose time has come; at the end of the run, reports the rest.
void Runner::RunDueActions(engine::World& world, bool atEnd) {
    double now = world.GetTime().UnscaledTime();
    for (; _nextAction < _actions.size(); ++_nextAction) {
        const TimedAction& a = _actions[_nextAction];
        if (a.time > now + kTimeSlack) {
            // Later actions are not due either, so the cursor stays here for the next call. At the
            // end of the run the loop goes on instead and reports each remaining action.
            if (!atEnd) return;
            engine::Log::Error(std::string(a.dump ? "Scene dump " : "Screenshot ") + a.file + " at " + Seconds(a.time) +
                               " s was not written: the run ended at " + Seconds(now) + " s");
            _failed = true;
            continue;
        }
        std::string error;
        // Each action gets one attempt: the cursor moves on after a failure too.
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
