#pragma once
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/System.h"
#include "engine/json/JsonRecord.h"
#include "engine/storage/PrefStore.h"
#include "game/data/Encryption.h"

namespace Tromlet {

// The game's preference store in its data directory, with the records kept the way the game keeps
// them: each one's JSON text, encrypted in the local save format, under its own key. The app adds
// one to the world; the save inspector uses one on its own.
class LocalSave : public engine::System {
public:
    // dataDir is the --data-dir choice; empty means the per-user default. Opened for writing, the
    // store stays locked for as long as this lives (the game holds it while it runs).
    explicit LocalSave(const std::filesystem::path& dataDir = {}, engine::PrefStore::OpenOptions options = {});

    // Why the save cannot be used at all (no data directory, a store that cannot be read, or one
    // another program holds); empty when it can. A damaged store that was moved aside is usable.
    std::string Unusable() const;

    engine::PrefStore& Store() { return _store; }
    const std::filesystem::path& DataDirPath() const { return _dataDir; }

    // The decrypted text under key; none when there is no entry. Throws engine::CryptoError when
    // the entry cannot be decrypted (NoGameSecretError when no game secret is loaded).
    std::optional<std::string> ReadJson(std::string_view key) const;

    // The record under key, or none when there is none. An entry that cannot be decrypted or read
    // as a T is set aside (SetAside) and reads as none, so the game starts afresh without losing it.
    // Without a game secret nothing can be read: NoGameSecretError propagates and nothing is set
    // aside.
    template <class T>
    std::optional<T> Load(std::string_view key);

    // Stores the record (null for none) encrypted under key; with flush, writes the store to its
    // file now. False when that write failed (it is logged); the entry stays for the next write.
    // Throws NoGameSecretError when no game secret is loaded.
    template <class T>
    bool Save(std::string_view key, const T* record, bool flush);

    // Writes the store to its file now; false when it could not (SaveFailure then says why).
    bool Flush();
    // Writes the store only when entries changed since it was last written: for a normal end.
    bool FlushPending() { return !_store.HasPendingChanges() || Flush(); }

    // Why the first write of this run that failed did so; empty while every write has worked. A
    // later write that works does not clear it: the run has lost a save point all the same.
    const std::string& SaveFailure() const { return _saveFailure; }

    // In a browser a write is kept only once the page's copy to IndexedDB has committed, a few
    // frames after Save answered. A copy that failed is noted here as a failed write, at the end
    // of the frame its answer came in, and tell is called (the player is told, as for any other).
    void OnLateFailure(std::function<void()> tell) { _tellLate = std::move(tell); }
    void EndFrame(engine::World&) override;

    // Keeps an unreadable entry's text: copied to "<key>.unreadable-<UTC time>" in the data
    // directory, or, when no file can be written there, to an entry of that name in the store.
    // Logs an error with the reason. Answers where the text went.
    std::string SetAside(std::string_view key, std::string_view text, const std::string& reason);

private:
    // Whether json has at least one of the members of shape.
    static bool SharesAMember(const engine::JsonValue& json, const engine::JsonValue& shape);
    void NoteSaveFailure(const std::string& reason);

    std::filesystem::path _dataDir;
    engine::PrefStore _store;
    std::string _saveFailure;
    std::function<void()> _tellLate;
    uint64_t _lateFailuresSeen = 0;
};

template <class T>
std::optional<T> LocalSave::Load(std::string_view key) {
    if (!_store.HasKey(key)) return std::nullopt;
    try {
        engine::JsonValue json = engine::ParseJson(*ReadJson(key));
        // A record saved while absent was written as null.
        if (json.is_null()) return std::nullopt;
        // Members the record lacks are ignored and missing ones left empty, so an object without
        // a single member of T (the other record under this key) would read as an empty T.
        if (json.is_object() && !SharesAMember(json, engine::ToJson(T{}))) {
            throw engine::JsonError("it holds none of the " + std::string(key) + " record's members");
        }
        T record{};
        engine::FromJson(json, record);
        return record;
    } catch (const NoGameSecretError&) {
        throw;
    } catch (const std::exception& failure) {
        SetAside(key, _store.GetString(key), failure.what());
        return std::nullopt;
    }
}

template <class T>
bool LocalSave::Save(std::string_view key, const T* record, bool flush) {
    std::string json = record ? engine::RecordToText(*record) : "null";
    if (!_store.SetString(key, Encryption::Encrypt(json))) {
        NoteSaveFailure("the " + std::string(key) + " record is larger than an entry may be");
        return false;
    }
    return !flush || Flush();
}

}  // namespace Tromlet
