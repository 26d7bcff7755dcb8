/*
 * Keeps preference entries in memory between an Open, which takes the lock, clears away leftovers
 * and decodes the file, and later Saves, which encode all entries and replace the file whole. What
 * Open found is held in flags that Save obeys: _lockAtSave puts the lock off until the first save,
 * _damagedInPlace makes Save try again to move a bad file, and _fileInTheWay stops it. The lock
 * descriptor is the store's claim to the file, so without one nothing is written. Setters touch
 * only memory and mark the change as pending.
 */
#include "engine/storage/PrefStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/SafeFile.h"

namespace engine {
namespace {

// The lock has a file of its own because a save replaces the store's file, and a lock on the
// replaced one would not guard its successor.
std::filesystem::path LockPath(const std::filesystem::path& path) {
    std::filesystem::path lock = path;
    lock += ".lock";
    return lock;
}

}  // namespace

PrefStore::~PrefStore() { Close(); }

// The members already have their defaults here, so the Close inside the assignment finds _lockFd
// at -1 and closes nothing.
PrefStore::PrefStore(PrefStore&& other) noexcept { *this = std::move(other); }

PrefStore& PrefStore::operator=(PrefStore&& other) noexcept {
    if (this == &other) return *this;
    Close();
    _path = std::move(other._path);
    _entries = std::move(other._entries);
    _openResult = other._openResult;
    _openError = std::move(other._openError);
    _saveError = std::move(other._saveError);
    _readOnly = other._readOnly;
    _pending = other._pending;
    // The descriptor has one owner: the -1 left behind keeps the other store's destructor from
    // closing it and so releasing the lock.
    _lockFd = std::exchange(other._lockFd, -1);
    _lockAtSave = other._lockAtSave;
    _fileInTheWay = other._fileInTheWay;
    _damagedInPlace = other._damagedInPlace;
    _badFileReason = std::move(other._badFileReason);
    return *this;
}

PrefStore PrefStore::ReadOnly(std::filesystem::path path) {
    PrefStore store;
    OpenOptions options;
    options.readOnly = true;
    store.Open(std::move(path), options);
    return store;
}

void PrefStore::Close() {
    if (_lockFd >= 0) ::close(_lockFd);  // closing the descriptor releases the lock
    _lockFd = -1;
}

// True means either that the lock is held or that it was put off because the folder is missing;
// _lockAtSave tells the two apart. When Save calls this the flag is already set, so a folder still
// missing then counts as a failure.
bool PrefStore::Lock(double waitSeconds) {
    const std::filesystem::path lockPath = LockPath(_path);
    _lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    std::error_code ec;
    if (_lockFd < 0 && errno == ENOENT && !_lockAtSave &&
        !std::filesystem::exists(_path.parent_path().empty() ? "." : _path.parent_path(), ec)) {
        // No folder yet, so no store yet either: an empty store that locks when it first saves.
        _lockAtSave = true;
        return true;
    }
    if (_lockFd < 0) {
        return Fail(OpenResult::Unreadable, "cannot open the lock file " + lockPath.string() + ": " + std::strerror(errno));
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    // flock has no timeout, so it is asked without blocking and tried again every 10 ms until the
    // deadline, at most about 200 times for a wait of 2 seconds. A wait of 0 still gets one try.
    while (::flock(_lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // Copied before Close, which may change errno.
            std::string reason = std::strerror(errno);
            Close();
            return Fail(OpenResult::Unreadable, "cannot lock " + lockPath.string() + ": " + reason);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            Close();
            return Fail(OpenResult::Locked, "the save " + _path.string() +
                                                " is in use by another program (a running game or kickvane-save); "
                                                "try again once it has finished");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool PrefStore::Fail(OpenResult result, std::string error) {
    _openResult = result;
    _openError = std::move(error);
    return false;
}

bool PrefStore::SaveFailed(std::string error) {
    _saveError = std::move(error);
    Log::Error("Preference store not saved: " + _saveError);
    return false;
}

bool PrefStore::Open(std::filesystem::path path, OpenOptions options) {
    Close();
    _path = std::move(path);
    _entries.clear();
    _openResult = OpenResult::Ready;
    _openError.clear();
    _saveError.clear();
    _readOnly = options.readOnly;
    _pending = false;
    _lockAtSave = false;
    _fileInTheWay = false;
    _damagedInPlace = false;
    _badFileReason.clear();

    if (!_readOnly) {
        if (!Lock(options.lockWaitSeconds)) {
            // Not ours to write while another program has it.
            _fileInTheWay = true;
            Log::Error("Preference store not opened: " + _openError);
            return false;
        }
        if (_lockAtSave) return true;
        // Done only with the lock held; without it, a temporary found here could belong to a
        // writer still at work.
        RemoveLeftoverTemporaries(_path);
    }
    std::string bytes, error;
    struct stat link {};
    // lstat looks at the name itself, where stat would describe the file a link leads to.
    if (::lstat(_path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // Following it would read one file and, at the first save, leave the link pointing at the
        // old one (a save replaces only a regular file): refused as a directory there is.
        _fileInTheWay = true;
        Fail(OpenResult::Unreadable, "the save " + _path.string() +
                                         " cannot be read (it is a symbolic link; the save must be a regular file)");
        Log::Error("Preference store not opened: " + _openError);
        return false;
    }
    // TooLarge and a failed decode both leave the switch for the damage handling below, with the
    // reason already in error.
    switch (ReadWholeFile(_path, bytes, error, MaxFileBytes)) {
        case ReadResult::Missing: return true;
        case ReadResult::Failed:
            // An intact file we may not read is still the player's save: never move it, never
            // save over it.
            _fileInTheWay = true;
            Fail(OpenResult::Unreadable, "the save " + _path.string() + " cannot be read (" + error + ")");
            Log::Error("Preference store not opened: " + _openError);
            return false;
        case ReadResult::TooLarge: break;
        case ReadResult::Read:
            if (DecodePrefFile(bytes, _entries, error)) return true;
            break;
    }
    _entries.clear();
    if (_readOnly) {
        _fileInTheWay = true;
        Fail(OpenResult::Damaged, "the save " + _path.string() + " is damaged (" + error + ")");
        Log::Error("Preference store " + _path.string() + " is damaged (" + error + "); it was left as it is");
        return false;
    }
    // SetAside runs first and its answer picks the result. Open returns false even when the move
    // worked, yet the store then holds the lock and can be filled and saved as an empty one.
    Fail(SetAside(error) ? OpenResult::SetAside : OpenResult::Damaged,
         "the save " + _path.string() + " was damaged (" + error + ")");
    return false;
}

// Both flags follow the move, so a later success clears what an earlier failure set and lets Save
// go on. reason is taken by value because Save passes _badFileReason itself, which is emptied here
// before the last log line uses the text.
bool PrefStore::SetAside(std::string reason) {
    std::string moveError;
    auto aside = SetFileAside(_path, moveError);
    _damagedInPlace = !aside;
    _fileInTheWay = !aside;
    _badFileReason = aside ? "" : reason;
    if (!aside) {
        Log::Error("Preference store " + _path.string() + " cannot be read (" + reason +
                   ") nor moved aside (" + moveError + "); it is left as it is and will not be saved over");
        return false;
    }
    Log::Error("Preference store " + _path.string() + " cannot be read (" + reason + "); moved it to " +
               aside->string() + " and left its entries unused");
    return true;
}

bool PrefStore::HasKey(std::string_view key) const { return _entries.find(key) != _entries.end(); }

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = _entries.find(key);
    return std::string(found == _entries.end() ? defaultValue : std::string_view(found->second));
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    if (value.size() > MaxValueBytes) {
        Log::Error("Preference entry " + std::string(key) + " not set: its " + std::to_string(value.size()) +
                   " bytes are more than the " + std::to_string(MaxValueBytes) + " an entry may hold");
        return false;
    }
    auto found = _entries.find(key);
    if (found != _entries.end()) {
        // Setting the value an entry already has leaves _pending alone, so an unchanged store does
        // not ask to be saved.
        if (found->second == value) return true;
        found->second = value;
    } else {
        _entries.emplace(key, value);
    }
    _pending = true;
    return true;
}

bool PrefStore::DeleteKey(std::string_view key) {
    auto found = _entries.find(key);
    if (found == _entries.end()) return false;
    _entries.erase(found);
    _pending = true;
    return true;
}

// The new content is written only after every check here has passed, and _pending is cleared only
// after the write, so a failed save still counts as unsaved changes.
bool PrefStore::Save() {
    if (_path.empty()) return SaveFailed("it was never opened on a file");
    if (_readOnly) return SaveFailed(_path.string() + " was opened for reading only");
    if (_lockFd < 0 && _lockAtSave) {
        // Waits the default time; the wait given to Open is not kept.
        if (!Lock(OpenOptions{}.lockWaitSeconds)) {
            _openResult = OpenResult::Ready;  // still ours to try again
            return SaveFailed(_openError);
        }
        std::error_code ec;
        // symlink_status does not follow links, so even one that leads nowhere counts as a file
        // that appeared. _lockAtSave stays set on this path, and the next Save makes the same
        // check again.
        if (_lockFd >= 0 && std::filesystem::exists(std::filesystem::symlink_status(_path, ec))) {
            // Someone else made the store meanwhile; ours was never read from it.
            Close();
            return SaveFailed(_path.string() + " appeared after it was opened");
        }
        _lockAtSave = false;
    }
    if (_lockFd < 0) {
        return SaveFailed(_openResult == OpenResult::Locked ? _openError
                                                            : "it does not hold the lock on " + _path.string());
    }
    if (_damagedInPlace && !SetAside(_badFileReason)) return SaveFailed(_path.string() + " is still in the way");
    if (_fileInTheWay) return SaveFailed(_openError);
    const std::string bytes = EncodePrefFile(_entries);
    // The limit is on the encoded file, not the values alone: 8 << 20 is 8388608 bytes, so eight
    // values of the full 1 MiB already exceed it once keys and lengths are added.
    if (bytes.size() > MaxFileBytes) {
        return SaveFailed(_path.string() + " would hold " + std::to_string(bytes.size()) + " bytes, more than the " +
                          std::to_string(MaxFileBytes) + " a save may have; it was left as it was");
    }
    std::string error;
    if (!WriteFileAtomically(_path, bytes, error)) return SaveFailed(error);
    _pending = false;
    _saveError.clear();
    return true;
}

}  // namespace engine
