#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "app/Recording.h"
#include "engine/input/SessionRecorder.h"

namespace kickvane {

// Keeps the running session's recording: the frame loop hands it each frame's time step, the
// input hands it each poll's events. The file is rewritten whole (atomically) every few seconds
// of play, so a crash loses at most those seconds, and when the run ends, with the end section
// a replay checks itself against. With keepSeconds it holds only the last that many seconds of
// play in memory and writes nothing until the end, F11 or a save from the developer aids.
class SessionRecording : public engine::SessionRecorder {
public:
    static constexpr double CheckpointSeconds = 10;

    SessionRecording(Recording start, std::filesystem::path file, std::optional<double> keepSeconds);

    void BeginFrame(float deltaTime);
    void AddEvents(const std::vector<engine::InputEvent>& events);
    void EndFrame();
    // F11 saves the recording.
    void PollInput(engine::World& world) override;

    bool SaveNow(std::string& message) override;
    // Writes the whole recording with its end section; false (with the reason) when it could not.
    bool Finish(RecordingEnd end, std::string& error);

    const Recording& Current() const { return _recording; }

private:
    bool Write(std::string& error);
    void DropOldFrames();

    Recording _recording;
    std::filesystem::path _file;
    std::optional<double> _keepSeconds;
    double _keptSeconds = 0;
    double _sinceCheckpoint = 0;
    bool _inFrame = false;
};

}  // namespace kickvane
