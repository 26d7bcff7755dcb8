#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/System.h"

namespace engine {

// The desktop analytics service. It collects nothing until it has been initialised and its
// collection is switched on; then usage events, device statistics and performance reports go, one
// JSON object a line, to a file in the data directory. The player's personal data page is a local
// HTML page listing everything in that file. Main thread only.
class AnalyticsService : public System {
public:
    static constexpr const char* EventsFileName = "analytics-events.jsonl";
    static constexpr const char* DataPageFileName = "analytics-data.html";
    using Parameters = std::vector<std::pair<std::string, float>>;

    explicit AnalyticsService(std::filesystem::path dataDir);

    // Unless told otherwise before the first frame ends, the service initialises itself then.
    void SetInitializeOnStartup(bool initialize) { _initializeOnStartup = initialize; }
    bool InitializeOnStartup() const { return _initializeOnStartup; }
    // Continues a postponed initialisation; nothing when it has been done.
    void Initialize();
    bool IsInitialized() const { return _initialized; }

    void SetCollectionEnabled(bool enabled) { _collectionEnabled = enabled; }
    bool CollectionEnabled() const { return _collectionEnabled; }
    void SetDeviceStatsEnabled(bool enabled);
    bool DeviceStatsEnabled() const { return _deviceStatsEnabled; }
    void SetPerformanceReportingEnabled(bool enabled) { _performanceReportingEnabled = enabled; }
    bool PerformanceReportingEnabled() const { return _performanceReportingEnabled; }

    // True when recorded: initialised, collection on, and the file written.
    bool CustomEvent(std::string_view name, const Parameters& parameters);
    // True when recorded: initialised, performance reporting on, and the file written.
    bool ReportPerformance(std::string_view name, double value);

    // Writes the page listing what has been collected and answers its file:// address; none when
    // the page cannot be written.
    std::optional<std::string> PersonalDataPageUrl();

    std::filesystem::path EventsFile() const { return _dataDir / EventsFileName; }
    std::filesystem::path DataPageFile() const { return _dataDir / DataPageFileName; }

    void EndFrame(World&) override;

private:
    bool Record(const std::string& line);
    void RecordDeviceStatsOnce();

    std::filesystem::path _dataDir;
    bool _initializeOnStartup = true;
    bool _startupPassed = false;
    bool _initialized = false;
    bool _collectionEnabled = true;
    bool _deviceStatsEnabled = true;
    bool _performanceReportingEnabled = true;
    bool _deviceStatsRecorded = false;
};

// "file://" and the absolute path, with every byte outside the unreserved set and "/" escaped.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace engine
