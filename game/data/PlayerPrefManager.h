#pragma once
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "game/data/DataSelf.h"
#include "game/data/DeviceData.h"
#include "game/data/LocalSave.h"
#include "game/data/UserData.h"

namespace Tromlet {

// Keeps the player record and the device record in the preference store, each encrypted under
// its own key ("User", "Device").
class PlayerPrefManager : public engine::Component {
public:
    // The record type's own name with every "Data" taken out.
    template <class T>
    static std::string GetKey();

    // The stored record, or none when there is none. An entry that cannot be decrypted or read is
    // copied aside and reads as none (see LocalSave::Load).
    template <class T>
    std::optional<T> LoadTable() {
        return Storage().Load<T>(GetKey<T>());
    }

    // Stores the record (null: none); with isSave, writes the store to storage at once. Each save
    // takes a fresh salt and vector. False when the write failed: it is logged, the first failure
    // of the run is shown to the player, and the entry waits for the next save point's write.
    template <class T>
    bool SaveTable(const T* record, bool isSave) {
        if (Storage().Save(GetKey<T>(), record, isSave)) return true;
        TellPlayerSaveFailed();
        return false;
    }
    template <class T>
    bool SaveTable(const T& record, bool isSave) {
        return SaveTable(&record, isSave);
    }
    // Stores the live record of type T: DataSelf's property named by the key, User or Device.
    template <class T>
    bool SaveTable(bool isSave);

    // For a stored player record without a device record: the default device record, stored and
    // written at once.
    DeviceData CreateDefaultDevice();

    // The world's local save; one with the per-user data directory is added when the app gave none.
    LocalSave& Storage();

protected:
    void OnCreate() override;
    // A normal end (the window closed, the player left, the run's end) writes what is pending, as
    // the platform's own preference store does when an application quits.
    void OnQuit() override;

private:
    // Once per run: a popup naming why the progress could not be saved, in the words of textKey
    // (the browser's store has a text of its own).
    void TellPlayerSaveFailed(const char* textKey = "Popup/SaveFailed");

    bool _toldSaveFailed = false;
    // Owned by the world.
    LocalSave* _localSave = nullptr;
    // The player data owner, taken on the first save of a live record.
    engine::Ref<DataSelf> _dataSelf;
};

template <class T>
std::string PlayerPrefManager::GetKey() {
    std::string name = engine::DottedTypeName<T>();
    name.erase(0, name.rfind('.') + 1);
    for (size_t at = name.find("Data"); at != std::string::npos; at = name.find("Data", at)) name.erase(at, 4);
    return name;
}

template <class T>
bool PlayerPrefManager::SaveTable(bool isSave) {
    static_assert(std::is_same_v<T, UserData> || std::is_same_v<T, DeviceData>, "DataSelf holds no such record");
    if (!_dataSelf) _dataSelf = DataSelf::GetInstance();
    if (!_dataSelf) {
        engine::Log::Warning("The " + GetKey<T>() + " record was not saved: the player data is no longer there");
        return false;
    }
    const std::optional<T>* live = nullptr;
    if constexpr (std::is_same_v<T, UserData>) {
        live = &_dataSelf->User;
    } else {
        live = &_dataSelf->Device;
    }
    return SaveTable(*live ? &**live : nullptr, isSave);
}

}  // namespace Tromlet
