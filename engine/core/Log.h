#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines (what runs every frame) are dropped unless debug output is switched on.
enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The platform log. Lines go to every sink; the console sink is on by default.
// Tokens, passwords, keys and e-mail addresses must never be passed here.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // The game can switch its own log output off (the login sequence does); errors of the engine
    // itself still reach the sinks marked as always-on.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Off by default, so per-frame diagnostics do not grow a normal log.
    static void SetDebugEnabled(bool enabled);
    static bool IsDebugEnabled();

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetConsole(bool on);
    // Appends every line to a file; an empty path closes it.
    static bool SetFile(const std::string& path);
    // Writes a line to the log file alone (when one is open): for a message the caller has already
    // shown on the terminal in its own words.
    static void FileOnly(LogLevel level, std::string_view message);
};

// Captures the log lines written while it lives; for tests and the harness.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    int CountContaining(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    int _sink;
};

}  // namespace engine
