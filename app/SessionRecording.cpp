/*
 * Collects a session's frames with their input events and writes them to a file. Each frame runs
 * BeginFrame, then any number of AddEvents, then EndFrame, which either drops old frames or, with
 * no limit set, counts towards the next checkpoint. Checkpoints, F11, SaveNow and Finish all end
 * in Write, which puts out the whole recording held at that moment.
 */
#include "app/SessionRecording.h"

#include "engine/core/FileWriter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace kickvane {

SessionRecording::SessionRecording(Recording start, std::filesystem::path file, std::optional<double> keepSeconds)
    : _recording(std::move(start)), _file(std::move(file)), _keepSeconds(keepSeconds) {}

void SessionRecording::BeginFrame(float deltaTime) {
    _recording.frames.push_back({deltaTime, {}});
    _inFrame = true;
}

void SessionRecording::AddEvents(const std::vector<engine::InputEvent>& events) {
    // Only the frame loop's own polls belong to the session.
    if (!_inFrame || _recording.frames.empty()) return;
    // A frame may be polled more than once, so events are appended in the order they arrive.
    auto& kept = _recording.frames.back().events;
    kept.insert(kept.end(), events.begin(), events.end());
}

void SessionRecording::EndFrame() {
    _inFrame = false;
    if (_recording.frames.empty()) return;
    double dt = _recording.frames.back().deltaTime;
    _keptSeconds += dt;
    if (_keepSeconds) {
        DropOldFrames();
        return;
    }
    _sinceCheckpoint += dt;
    if (_sinceCheckpoint >= CheckpointSeconds) {
        // Reset before the write, so after a failure the next try waits another full interval
        // instead of coming every frame.
        _sinceCheckpoint = 0;
        std::string error;
        if (!Write(error)) engine::Log::Warning("[Recording] " + error);
    }
}

void SessionRecording::DropOldFrames() {
    size_t drop = 0;
    double dropped = 0;
    auto& frames = _recording.frames;
    // Drops a frame only if what remains still covers the limit. With 30.5 seconds kept, a limit
    // of 30 and frames of 0.25, two may go; a third would leave 29.75. Fewer than 600 such frames
    // stay for now, about ten seconds at 60 frames a second.
    while (drop < frames.size() && _keptSeconds - dropped - frames[drop].deltaTime >= *_keepSeconds) {
        dropped += frames[drop].deltaTime;
        ++drop;
    }
    // Whole blocks at a time, so the drop costs nothing per frame.
    if (drop < 600) return;
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(drop));
    // The time moves from one total to the other, so their sum is unchanged by a drop.
    _keptSeconds -= dropped;
    _recording.droppedSeconds += dropped;
}

void SessionRecording::PollInput(engine::World& world) {
    auto* input = world.GetSystem<engine::Input>();
    if (!input || !input->KeyDown(engine::Key::F11)) return;
    std::string message;
    bool saved = SaveNow(message);
    engine::Log::Write(saved ? engine::LogLevel::Info : engine::LogLevel::Warning, "[Recording] " + message);
}

// Sets message either way, to the reason on failure.
bool SessionRecording::SaveNow(std::string& message) {
    std::string error;
    if (!Write(error)) {
        message = error;
        return false;
    }
    message = "Saved the session recording to " + _file.string();
    return true;
}

// Overwrites any frame count the caller put into end.
bool SessionRecording::Finish(RecordingEnd end, std::string& error) {
    // The frames the file holds: all of them, unless only the last seconds are kept.
    end.frames = static_cast<int64_t>(_recording.frames.size());
    _recording.end = std::move(end);
    return Write(error);
}

// On success error is left as it was.
bool SessionRecording::Write(std::string& error) {
    std::string why;
    if (engine::WriteFileAtomically(_file, RecordingText(_recording), why)) return true;
    error = "The session recording was not written: " + why;
    return false;
}

}  // namespace kickvane
