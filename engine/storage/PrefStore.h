#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/PrefFileFormat.h"

namespace engine {

// The preference store: text values under text keys, kept in memory and written to one file when
// asked. Saving replaces the file atomically. A store opened for writing holds an advisory lock
// (flock on "<file>.lock") from Open until it is closed or destroyed, so a read-modify-write by one
// program never interleaves with another's; a file whose content is damaged is moved aside, never
// overwritten; a file that cannot be read at all is left alone and the store refuses to save over
// it. A symbolic link in the store's place is not followed: like a directory there, it stops the
// open as Unreadable and is never written over. Used from the main thread only.
class PrefStore {
public:
    static constexpr const char* FileName = "prefs.dat";
    // No real entry comes near this; a larger value is refused rather than kept in memory.
    static constexpr size_t MaxValueBytes = size_t{1} << 20;
    // A file larger than this is not read: it cannot be one the game wrote. Save refuses to write
    // one, since the next reader would set it aside.
    static constexpr size_t MaxFileBytes = size_t{8} << 20;

    enum class OpenResult {
        Ready,       // read, or no file yet
        SetAside,    // the content was damaged and has been moved aside; the store starts empty
        Damaged,     // the content is damaged and was left in place (read-only, or it could not move)
        Unreadable,  // the file is there but cannot be read (permissions, not a regular file)
        Locked,      // another program holds the store for writing
    };

    struct OpenOptions {
        // Reads without the lock and changes nothing on disk, whatever it finds; Save refuses.
        bool readOnly = false;
        // How long a writer waits for another to finish before giving up.
        double lockWaitSeconds = 2.0;
    };

    PrefStore() = default;
    explicit PrefStore(std::filesystem::path path) { Open(std::move(path)); }
    ~PrefStore();
    PrefStore(PrefStore&& other) noexcept;
    PrefStore& operator=(PrefStore&& other) noexcept;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Loads the file at path; a missing file is an empty store. For writing, first takes the lock
    // and removes temporaries a killed writer left behind. True only for OpenResult::Ready; every
    // other outcome is logged as an error and described by LastOpen and OpenError.
    bool Open(std::filesystem::path path, OpenOptions options);
    bool Open(std::filesystem::path path) { return Open(std::move(path), OpenOptions{}); }
    // Releases the lock; the entries stay readable.
    void Close();
    // The file as it is now, opened for reading only: for a look at a store another part of the
    // program (or another program) holds.
    static PrefStore ReadOnly(std::filesystem::path path);

    OpenResult LastOpen() const { return _openResult; }
    // Why the last open was not Ready; empty when it was.
    const std::string& OpenError() const { return _openError; }

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // False, with an error line, for a value over MaxValueBytes; nothing changes then.
    bool SetString(std::string_view key, std::string_view value);
    // True when the key was there.
    bool DeleteKey(std::string_view key);

    // Entries changed since the last successful Save.
    bool HasPendingChanges() const { return _pending; }

    // Writes the store to its file now. False, with an error line, when it could not (LastSaveError
    // says why); the entries stay in memory for the next try, and the file is left as it was.
    bool Save();
    // Why the last Save failed; empty after one that succeeded.
    const std::string& LastSaveError() const { return _saveError; }

    const std::filesystem::path& Path() const { return _path; }

private:
    bool Lock(double waitSeconds);
    bool Fail(OpenResult result, std::string error);
    bool SaveFailed(std::string error);
    // Moves the unreadable file out of the way; false when it has to stay.
    bool SetAside(std::string reason);

    std::filesystem::path _path;
    PrefEntries _entries;
    OpenResult _openResult = OpenResult::Ready;
    std::string _openError;
    std::string _saveError;
    bool _readOnly = false;
    bool _pending = false;
    int _lockFd = -1;
    // The folder did not exist at Open, so neither did the file: the lock is taken at the first
    // save, once someone has made the folder.
    bool _lockAtSave = false;
    // A file that may not be saved over: unreadable, or damaged and not moved aside yet.
    bool _fileInTheWay = false;
    bool _damagedInPlace = false;
    std::string _badFileReason;
};

}  // namespace engine
