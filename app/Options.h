#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kickvane {

// A file to write once the run reaches a time (seconds of unscaled world time).
struct TimedFile {
    double time = 0;
    std::string file;
};

// The command line of the kickvane executable.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    // Headless runs advance by this much every frame.
    double frameTime = 1.0 / 60.0;
    std::string script;
    std::vector<TimedFile> dumps;
    std::vector<TimedFile> screenshots;
    std::string dataDir;
    std::string settings;
    std::string logFile;
    // The folder to read the game's assets from, instead of the installed or the source tree's.
    std::string assets;
    bool tv = false;
    // Keeps the developer test panel after login.
    bool devPanel = false;
    // Seed of the game's random source; a headless run without one uses 1, a window the clock.
    std::optional<uint64_t> seed;
    // A bot plays the rounds through the input; with rounds, it stops after that many.
    bool autoplay = false;
    std::optional<int64_t> rounds;
    // The bot's skill: "weak", "normal" or "strong".
    std::string skill = "normal";
    // Records the session into this file; with recordLast, keeps only that many seconds of it.
    std::string record;
    std::optional<double> recordLast;
    // Plays a recording instead of live input: headless, or in a window at its own pace (watch),
    // up to `until` seconds when given.
    std::string replay;
    bool watch = false;
    std::optional<double> until;
    // Set by a replay of a window recording: the window's games service and advertisements run.
    bool desktopServices = false;
    std::optional<int> width;
    std::optional<int> height;
    bool help = false;
    bool version = false;

    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;
    int ScreenWidth() const { return width.value_or(DefaultWidth); }
    int ScreenHeight() const { return height.value_or(DefaultHeight); }
};

// A command line that cannot be run; the message names the flag at fault.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Flags take their value as the next argument or
// after "=". Throws UsageError.
Options ParseOptions(const std::vector<std::string>& args);

// A few lines for after a usage error.
std::string UsageText();
// Every flag, for --help.
std::string HelpText();

}  // namespace kickvane
