#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/PrefFileFormat.h"

namespace engine {

// The preference store: text values under text keys, kept in memory and written to one file when
// asked. Saving replaces the file atomically; a file that cannot be read is moved aside, never
// overwritten. Used from the main thread only.
class PrefStore {
public:
    static constexpr const char* FileName = "prefs.dat";

    PrefStore() = default;
    explicit PrefStore(std::filesystem::path path) { Open(std::move(path)); }

    // Loads the file at path; a missing file is an empty store. A file that cannot be read whole is
    // moved aside under a time-stamped name, an error is logged and the store starts empty: then
    // the result is false.
    bool Open(std::filesystem::path path);

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    // True when the key was there.
    bool DeleteKey(std::string_view key);

    // Writes the store to its file now. False, with an error line, when it could not; the entries
    // stay in memory for the next try.
    bool Save();

    const std::filesystem::path& Path() const { return _path; }

private:
    // Moves the unreadable file out of the way; false when it has to stay.
    bool SetAside(std::string reason);

    std::filesystem::path _path;
    PrefEntries _entries;
    // A bad file that could not be moved aside; saving would replace it, so saving waits until it
    // has been moved.
    bool _badFileInPlace = false;
    std::string _badFileReason;
};

}  // namespace engine
