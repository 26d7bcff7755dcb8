/*
 * Opens the preference store in the data directory, reads and writes encrypted records there and
 * remembers the run's first write failure. Load decrypts through ReadJson and hands an entry it
 * cannot use to SetAside before anything is saved over it. A write can fail at once, in Flush, or
 * later, when EndFrame sees that the engine's failure count has moved.
 */
#include "game/data/LocalSave.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Persist.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/SafeFile.h"

namespace Tromlet {
namespace {

// "<key>.unreadable-<stamp>", then "-2", "-3", ... while that name is taken in the folder.
std::string FreeName(const std::filesystem::path& dir, const std::string& base) {
    std::string name = base;
    for (int n = 2; !dir.empty() && std::filesystem::exists(dir / name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// An empty path means the directory could not be made ready; the constructor then leaves the store
// unopened and Unusable says why.
std::filesystem::path OpenDataDir(const std::filesystem::path& dataDir) {
    engine::DataDir dir(dataDir);
    return dir.Ensure() ? dir.Path() : std::filesystem::path{};
}

}  // namespace

// Read-only use just resolves the path, while writing also makes the directory ready. The failure
// count starts at its current value, so failures from before this object are not reported as its
// own.
LocalSave::LocalSave(const std::filesystem::path& dataDir, engine::PrefStore::OpenOptions options)
    : _dataDir(options.readOnly ? engine::DataDir::Resolve(dataDir) : OpenDataDir(dataDir)),
      _lateFailuresSeen(engine::PersistFailures()) {
    if (!_dataDir.empty()) _store.Open(_dataDir / engine::PrefStore::FileName, options);
}

// Several failures between two frames give one notice: with 2 seen and 4 counted, the listener is
// called once and 4 becomes the seen count.
void LocalSave::EndFrame(engine::World&) {
    if (engine::PersistFailures() == _lateFailuresSeen) return;
    const engine::PersistProgress progress = engine::Persisted();
    _lateFailuresSeen = progress.failures;
    NoteSaveFailure(progress.lastFailure.empty() ? "the browser did not keep the save" : progress.lastFailure);
    engine::Log::Warning("The browser did not keep the last saves (" + progress.lastFailure +
                         "); the next save point tries again");
    // Called last, because the listener reads SaveFailure, which must already hold the reason.
    if (_tellLate) _tellLate();
}

std::string LocalSave::Unusable() const {
    using Result = engine::PrefStore::OpenResult;
    if (_dataDir.empty()) return "there is no usable data directory";
    Result result = _store.LastOpen();
    return result == Result::Ready || result == Result::SetAside ? "" : _store.OpenError();
}

// One common name is enough, so a save from before some members existed still loads; an empty
// object shares none and is refused.
bool LocalSave::SharesAMember(const engine::JsonValue& json, const engine::JsonValue& shape) {
    for (const auto& [name, value] : shape.items())
        if (json.contains(name)) return true;
    return false;
}

bool LocalSave::Flush() {
    if (_store.Save()) return true;
    NoteSaveFailure(_store.LastSaveError());
    return false;
}

// The first reason wins. An empty one is replaced by a general text, since an empty _saveFailure
// means that no write has failed.
void LocalSave::NoteSaveFailure(const std::string& reason) {
    if (_saveFailure.empty()) _saveFailure = reason.empty() ? "the save could not be written" : reason;
}

std::optional<std::string> LocalSave::ReadJson(std::string_view key) const {
    if (!_store.HasKey(key)) return std::nullopt;
    std::string stored = _store.GetString(key);
    // Checked before decrypting, so no work is spent on an oversized entry; Load catches the error
    // and sets the text aside.
    if (stored.size() > engine::PrefStore::MaxValueBytes) {
        throw engine::CryptoError("the stored text is " + std::to_string(stored.size()) + " bytes, more than the " +
                                  std::to_string(engine::PrefStore::MaxValueBytes) + " a record may have");
    }
    return Encryption::Decrypt(stored);
}

std::string LocalSave::SetAside(std::string_view key, std::string_view text, const std::string& reason) {
    const std::string name = FreeName(_dataDir, std::string(key) + ".unreadable-" + engine::UtcStamp());
    const std::string what = "The stored " + std::string(key) + " record cannot be read (" + reason + ")";
    // Stands as the reason when the directory is empty, since the write that would fill it in is
    // then skipped.
    std::string error = "there is no data directory";
    if (!_dataDir.empty() && engine::WriteFileAtomically(_dataDir / name, text, error)) {
        engine::Log::Error(what + "; its text was copied to " + (_dataDir / name).string() +
                           " and the game goes on without it");
        return (_dataDir / name).string();
    }
    // The entry itself is about to be saved over, so the text must stay somewhere.
    _store.SetString(name, text);
    engine::Log::Error(what + "; it could not be copied to a file (" + error + "), so it is kept in the store as " +
                       name + " and the game goes on without it");
    return name;
}

}  // namespace Tromlet
