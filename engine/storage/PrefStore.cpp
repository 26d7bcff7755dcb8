#include "engine/storage/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/storage/SafeFile.h"

namespace engine {

bool PrefStore::Open(std::filesystem::path path) {
    _path = std::move(path);
    _entries.clear();
    _badFileInPlace = false;
    _badFileReason.clear();
    std::string bytes, error;
    switch (ReadWholeFile(_path, bytes, error)) {
        case ReadResult::Missing: return true;
        case ReadResult::Failed: break;
        case ReadResult::Read:
            if (DecodePrefFile(bytes, _entries, error)) return true;
            break;
    }
    SetAside(error);
    return false;
}

bool PrefStore::SetAside(std::string reason) {
    std::string moveError;
    auto aside = SetFileAside(_path, moveError);
    _badFileInPlace = !aside;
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

void PrefStore::SetString(std::string_view key, std::string_view value) {
    auto found = _entries.find(key);
    if (found != _entries.end()) {
        found->second = value;
    } else {
        _entries.emplace(key, value);
    }
}

bool PrefStore::DeleteKey(std::string_view key) {
    auto found = _entries.find(key);
    if (found == _entries.end()) return false;
    _entries.erase(found);
    return true;
}

bool PrefStore::Save() {
    if (_path.empty()) {
        Log::Error("Preference store not saved: it was never opened on a file");
        return false;
    }
    if (_badFileInPlace && !SetAside(_badFileReason)) {
        Log::Error("Preference store not saved: " + _path.string() + " is still in the way");
        return false;
    }
    std::string error;
    if (!WriteFileAtomically(_path, EncodePrefFile(_entries), error)) {
        Log::Error("Preference store not saved: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
