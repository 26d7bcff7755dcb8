/*
 * Sends each message to stderr, an optional file and the registered sinks, all kept in one
 * process-wide state. Write tests the atomic switches first without locking, then holds the mutex
 * for all outputs, so lines from different threads do not mix. LogCapture is such a sink: it
 * registers itself on construction, collects lines under its own mutex and unregisters on
 * destruction.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
    std::FILE* file = nullptr;
    std::atomic<bool> enabled{true};
    std::atomic<bool> debug{false};
};

LogState& State() {
    // Built on first use, so logging from another file's static initialiser finds it ready.
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (!s.enabled.load()) return;
    if (level == LogLevel::Debug && !s.debug.load()) return;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.console) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
        // Flushed per line, so a crash of the program keeps what was logged.
        std::fflush(s.file);
    }
    // Sinks run with the mutex held: one that logs, or adds or removes a sink, would lock the
    // mutex its own thread holds.
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }
void Log::SetDebugEnabled(bool enabled) { State().debug = enabled; }
bool Log::IsDebugEnabled() { return State().debug; }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsole(bool on) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.console = on;
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    // Appends to what is there. On failure the file stays null, and Write goes on with the other
    // outputs.
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

// Consults neither the enabled nor the debug switch, and does nothing without a file.
void Log::FileOnly(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.file) return;
    std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    std::fflush(s.file);
}

LogCapture::LogCapture() {
    _sink = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back({level, std::string(text)});
    });
}

// RemoveSink waits for the log's mutex, so no call into this object is running once it returns.
LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard<std::mutex> lock(_mutex);
    int n = 0;
    for (const auto& l : _lines) n += l.level == level;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const { return CountContaining(fragment) > 0; }

int LogCapture::CountContaining(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(_mutex);
    int n = 0;
    // A line counts once however often the fragment occurs; an empty fragment matches each line.
    for (const auto& l : _lines) n += l.text.find(fragment) != std::string::npos;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

}  // namespace engine
