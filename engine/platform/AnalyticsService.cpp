/*
 * Keeps a local log of game events, performance values and device facts, one JSON object per line,
 * and turns it into an HTML page the player can open. Nothing is logged before Initialize, and
 * each kind of entry has its own switch. Entry builds the common members, the caller adds its own,
 * and Record appends the line. The page is made by reading the same file back.
 */
#include "engine/platform/AnalyticsService.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Persist.h"
#include "engine/core/WallClock.h"
#include "engine/json/Json.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Whole seconds in UTC, so a clock at 0 gives 1970-01-01T00:00:00Z. That takes 20 characters and a
// terminator, well within the buffer.
std::string UtcNow() {
    std::time_t now = static_cast<std::time_t>(WallClock::NowSeconds());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

JsonValue Entry(const char* kind, std::string_view name) {
    JsonValue entry = JsonValue::object();
    entry["time"] = UtcNow();
    entry["kind"] = kind;
    entry["name"] = std::string(name);
    return entry;
}

// Facts about the machine that say nothing about the person: no host or user names.
JsonValue DeviceStats() {
    JsonValue entry = Entry("deviceStats", "device");
    entry["platform"] = PlatformName(CurrentPlatform());
    // The standard library returns 0 here when the number cannot be determined.
    entry["processors"] = std::thread::hardware_concurrency();
    utsname system{};
    // When the call fails, the three system members are simply absent from the entry.
    if (::uname(&system) == 0) {
        entry["system"] = system.sysname;
        entry["release"] = system.release;
        entry["machine"] = system.machine;
    }
    return entry;
}

// Makes text fit for element content and quoted attributes: a<b becomes a&lt;b. Each input
// character is looked at once, so the ampersands it adds are not escaped again, and bytes of
// multi-byte characters pass unchanged.
std::string EscapeHtml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Strings come back without JSON quotes, other values as JSON text, and a missing member as an
// empty cell.
std::string Cell(const JsonValue& entry, const char* member) {
    auto found = entry.find(member);
    if (found == entry.end()) return "";
    return found->is_string() ? found->get<std::string>() : ToCompactText(*found);
}

// Whatever the entry holds besides time, kind and name.
std::string Details(const JsonValue& entry) {
    // Works on a copy because the members are erased. A performance entry keeps only its value
    // member, and an entry with nothing else gives an empty cell.
    JsonValue rest = entry;
    for (const char* member : {"time", "kind", "name"}) rest.erase(member);
    return rest.empty() ? "" : ToCompactText(rest);
}

std::string TableRow(const std::string& line) {
    std::optional<JsonValue> entry = TryParseJson(line);
    // A line that is not a JSON object, such as one cut short, is shown as it stands across all
    // four columns, so the page still accounts for it.
    if (!entry || !entry->is_object()) return "<tr><td colspan=\"4\">" + EscapeHtml(line) + "</td></tr>\n";
    std::string row = "<tr>";
    for (const std::string& cell : {Cell(*entry, "time"), Cell(*entry, "kind"), Cell(*entry, "name"), Details(*entry)}) {
        row += "<td>" + EscapeHtml(cell) + "</td>";
    }
    return row + "</tr>\n";
}

// The rows are built first because the count is printed above them. A file that cannot be opened
// yields no lines, hence a page with 0 entries.
std::string DataPage(const std::filesystem::path& eventsFile, int& count) {
    std::string rows;
    count = 0;
    std::ifstream in(eventsFile);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        rows += TableRow(line);
        ++count;
    }
    std::ostringstream page;
    // The rows go in as they are, since TableRow has already escaped their text; escaping them
    // here would show the tags.
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Your analytics data</title>"
         << "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
         << "td,th{border:1px solid #999;padding:4px 8px;text-align:left}</style></head>\n<body>\n"
         << "<h1>Your analytics data</h1>\n"
         << "<p>Everything this game has collected about its use on this computer: " << count << " entries. "
         << "Nothing leaves this computer. Deleting the file " << EscapeHtml(eventsFile.string())
         << " removes it all; switching data consent off in the options stops any further collection.</p>\n"
         << "<table>\n<tr><th>Time (UTC)</th><th>Kind</th><th>Name</th><th>Details</th></tr>\n"
         << rows << "</table>\n</body>\n</html>\n";
    return page.str();
}

// The slash counts as unreserved so that folder separators survive in the URL. The parameter is
// unsigned because isalnum is undefined for negative values.
bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/'; }

// A failure shows when the file is written.
void EnsureFolder(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
}

}  // namespace

std::string FileUrl(const std::filesystem::path& path) {
    std::string url = "file://";
    for (unsigned char c : std::filesystem::absolute(path).lexically_normal().string()) {
        if (IsUnreserved(c)) {
            url += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminator: a space, byte 0x20,
            // becomes %20. A multi-byte character is escaped byte by byte.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

AnalyticsService::AnalyticsService(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {}

// Acts at the end of the first frame only; _initializeOnStartup is not looked at again after that.
void AnalyticsService::EndFrame(World&) {
    if (_startupPassed) return;
    _startupPassed = true;
    if (_initializeOnStartup) Initialize();
}

void AnalyticsService::Initialize() {
    if (_initialized) return;
    _initialized = true;
    Log::Info("Analytics initialised");
    RecordDeviceStatsOnce();
}

// Tries to record at once, because this switch and Initialize may come in either order and
// whichever comes last has to trigger the entry.
void AnalyticsService::SetDeviceStatsEnabled(bool enabled) {
    _deviceStatsEnabled = enabled;
    RecordDeviceStatsOnce();
}

void AnalyticsService::RecordDeviceStatsOnce() {
    if (_deviceStatsRecorded || !_initialized || !_deviceStatsEnabled) return;
    // Takes the result of the write, so after a failure the next call to Initialize's counterpart
    // SetDeviceStatsEnabled tries again, while a success ends it for this service object.
    _deviceStatsRecorded = Record(ToCompactText(DeviceStats()));
}

// True means the event was written; false covers both a closed gate and a failed write.
bool AnalyticsService::CustomEvent(std::string_view name, const Parameters& parameters) {
    if (!_initialized || !_collectionEnabled) return false;
    JsonValue entry = Entry("event", name);
    // Set even without parameters, so an event entry has this member in every case.
    entry["parameters"] = JsonValue::object();
    for (const auto& [parameter, value] : parameters) entry["parameters"][parameter] = value;
    return Record(ToCompactText(entry));
}

bool AnalyticsService::ReportPerformance(std::string_view name, double value) {
    if (!_initialized || !_performanceReportingEnabled) return false;
    JsonValue entry = Entry("performance", name);
    entry["value"] = value;
    return Record(ToCompactText(entry));
}

// The line must hold no line break, since DataPage treats each line of the file as one entry.
bool AnalyticsService::Record(const std::string& line) {
    EnsureFolder(_dataDir);
    std::ofstream out(EventsFile(), std::ios::app | std::ios::binary);
    out << line << '\n';
    // Pushes the buffered text out before the stream is tested; otherwise a write error could
    // surface only at closing.
    out.flush();
    if (!out) {
        Log::Warning("Analytics could not write to " + EventsFile().string());
        return false;
    }
    // Closed first, so the file is complete when PersistWrites is called.
    out.close();
    PersistWrites();
    return true;
}

// Builds the page afresh from the log at each call and overwrites the last one, so a page already
// open does not show later entries. It works without Initialize and gives nothing when the page
// cannot be written.
std::optional<std::string> AnalyticsService::PersonalDataPageUrl() {
    int count = 0;
    std::string page = DataPage(EventsFile(), count);
    EnsureFolder(_dataDir);
    std::ofstream out(DataPageFile(), std::ios::trunc | std::ios::binary);
    out << page;
    out.flush();
    if (!out) {
        Log::Warning("The personal data page could not be written to " + DataPageFile().string());
        return std::nullopt;
    }
    return FileUrl(DataPageFile());
}

}  // namespace engine
