#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/data/DeviceData.h"
#include "game/data/UserData.h"
#include "game/framework/GameTime.h"
#include "game/framework/Singleton.h"

namespace engine {
class Localization;
}

namespace Tromlet {

class PlayerPrefManager;
class RequestManager;
class GameScreen;

// Owns the live player data of the process: the player record, the device record, the game
// clock and the phrase lookup. Every Part reads and changes User and Device here and saves them
// through the hub's PlayerPref.
class DataSelf : public Singleton<DataSelf> {
public:
    // None until the login sequence loads or creates them.
    std::optional<UserData> User;
    std::optional<DeviceData> Device;
    // None before login.
    std::optional<GameTime> Time;
    engine::Ref<engine::Localization> Localization;

    // Makes the phrase lookup from its template and reads the phrases; true when done.
    engine::Task<bool> InitializeAsync();

    // Reads both records from storage. A stored player record without a stored device record gets
    // the default device record, stored at once, so a player never runs without device settings.
    void LoadDataFromDevice();
    // A new player with the catalogue's starting unlocks, and the default device record (replacing
    // a stored one); both stored.
    void CreateUser(const std::string& userId);
    // serverTime in Unix milliseconds.
    void CreateTime(int64_t serverTime);

    // Takes the server's profile (its user id, tutorial status and last play time) into the local
    // record, keeping the local progress, and stores the record at once. An empty server id keeps
    // the local one, and a tutorial done here is never made not done: the server is told instead
    // (user.finish_tutorial), so the instructions do not come back on every device.
    template <class ServerUser>
    void SetUserDataFromServer(const ServerUser& serverData) {
        TakeServerProfile(serverData.UserId, serverData.TutorialStatus, serverData.LastPlaySeconds);
    }
    void TakeServerProfile(const std::string& userId, int32_t tutorialStatus, int64_t lastPlaySeconds);

    // Marks the tutorial done on the server and, when it answers with success, in the player
    // record, which is stored at once. Any other answer changes nothing.
    void FinishTutorial();

protected:
    void OnAwake() override;

private:
    PlayerPrefManager& PlayerPref();
    RequestManager& Request();
    UserData::Catalogue ShopCatalogue() const;
    void ApplyLanguage();

    engine::Ref<PlayerPrefManager> _playerPref;
    engine::Ref<RequestManager> _request;
    engine::Ref<GameScreen> _game;
};

}  // namespace Tromlet
