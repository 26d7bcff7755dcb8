#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace kickvane {

// A played session, as the text file `kickvane --record` writes and `--replay` plays: how the run
// was started, the data directory's files at its start, every frame's time and the input each
// frame polled, and (for a run that ended normally) what the run ended with, so a replay can tell
// whether it came out the same. The file format is in the README ("Recording and replaying").
struct RecordedFrame {
    // The frame's unscaled time step, exactly as the frame loop passed it on.
    float deltaTime = 0;
    // The input sources' events of this frame's poll, merged, in the order the input applied them.
    std::vector<engine::InputEvent> events;
};

struct RecordedFile {
    std::string name;
    std::string bytes;
};

// What a run ended with: digests of the stored records and of the files the game keeps, and of
// the log lines written while the scenes ran.
struct RecordingEnd {
    int64_t frames = 0;
    std::vector<std::pair<std::string, std::string>> digests;
    uint64_t logLines = 0;
    std::string logDigest;
};

struct Recording {
    static constexpr int FormatVersion = 1;

    std::string build;
    uint64_t seed = 1;
    int width = 540;
    int height = 960;
    // Recorded in a window: its desktop services (games service, house advertisements) are the
    // ones the replay runs as well.
    bool window = false;
    bool tv = false;
    bool devPanel = false;
    // The calendar time at the run's start, milliseconds since 1970.
    int64_t clockMilliseconds = 0;
    // The settings file as read, as compact JSON, with the secrets taken out; their keys are listed.
    std::string settingsJson;
    std::vector<std::string> secrets;
    std::vector<RecordedFile> files;
    // Seconds of play left out at the start (a recording that keeps only the last minutes).
    double droppedSeconds = 0;
    std::vector<RecordedFrame> frames;
    std::optional<RecordingEnd> end;
};

// A recording that cannot be read; the message names the file and line.
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string RecordingText(const Recording& recording);
// Throws RecordingError.
Recording ParseRecording(const std::string& text, const std::string& sourceName);
Recording LoadRecording(const std::filesystem::path& file);

// A larger recording file is refused unread.
constexpr size_t kMaxRecordingBytes = size_t{64} << 20;

// The settings file's JSON with every secret taken out (pass phrases, passwords, keys), and the
// dot paths of what was taken.
std::string SettingsWithoutSecrets(const std::string& settingsJson, std::vector<std::string>& secrets);
// The recorded settings with each listed secret filled in from the replaying player's own settings.
std::string SettingsWithSecrets(const std::string& recordedJson, const std::vector<std::string>& secrets,
                                const std::string& ownSettingsJson);

// A 64-bit FNV-1a digest in hexadecimal: enough to tell whether two runs ended the same.
std::string Digest(const std::string& bytes);

}  // namespace kickvane
