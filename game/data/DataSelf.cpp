/*
 * Fills and changes the live player and device records and stores them through the hub's save
 * store. The records come from storage, from a newly created player or from the server's profile,
 * and the phrase lookup follows the device record's language. InitializeAsync does not set a
 * language itself, so it must finish before LoadDataFromDevice or CreateUser for those calls to
 * set one.
 */
#include "game/data/DataSelf.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/json/JsonRecord.h"
#include "engine/text/Localization.h"
#include "game/data/DataStatic.h"
#include "game/data/PlayerPrefManager.h"
#include "game/data/SystemLanguage.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/Const.h"
#include "game/framework/Enum.h"
#include "game/framework/GameScreen.h"
#include "game/framework/Manager.h"
#include "game/net/RequestManager.h"
#include "game/services/AudioManager.h"

namespace Tromlet {

void DataSelf::OnAwake() {
    // The screen stays on while the game runs.
    GetWorld().GetTime().SetScreenSleepTimeout(-1);
    Manager* hub = Manager::GetInstance();
    _playerPref = hub->PlayerPref;
    _request = hub->Request;
    // None while the splash scene is shown.
    _game = dynamic_cast<GameScreen*>(ScreenBase::GetInstance());
}

PlayerPrefManager& DataSelf::PlayerPref() {
    // Looked up again while the reference is empty, so a hub that got its store after OnAwake
    // still works.
    if (!_playerPref) _playerPref = Manager::GetInstance()->PlayerPref;
    if (!_playerPref) throw std::logic_error("the hub has no save store");
    return *_playerPref;
}

engine::Task<bool> DataSelf::InitializeAsync() {
    AddressableManager& addressable = *Manager::GetInstance()->Addressable;
    engine::Task<engine::Localization*> make =
        addressable.InstantiateAsync<engine::Localization>("Localization", &Owner());
    Localization = co_await make;
    if (!Localization) throw std::logic_error("the template \"Localization\" has no phrase lookup");
    Localization->Rebuild();
    co_return true;
}

void DataSelf::LoadDataFromDevice() {
    User = PlayerPref().LoadTable<UserData>();
    Device = PlayerPref().LoadTable<DeviceData>();
    if (User && !Device) {
        engine::Log::Warning("A player record was stored without device settings; the default settings are used");
        Device = PlayerPref().CreateDefaultDevice();
    }
    // Without a player record the device record may be missing too, and then no language is set.
    if (Device) ApplyLanguage();
}

UserData::Catalogue DataSelf::ShopCatalogue() const {
    UserData::Catalogue catalogue;
    DataStatic* data = DataStatic::GetInstance();
    // Without shop data the counts stay at zero and the price list is empty.
    if (!data || !data->itemShopData) return catalogue;
    for (const ItemShopDataData& row : data->itemShopData->dataArray) {
        if (row.ITEMTYPE() == ItemType::Ball) ++catalogue.BallRows;
        if (row.ITEMTYPE() == ItemType::Field) ++catalogue.FieldRows;
        if (row.ITEMTYPE() == ItemType::Trail) ++catalogue.TrailRows;
        // Every row adds its price, whatever its type, so the prices keep the order and the
        // indexes of the shop rows.
        catalogue.Prices.push_back(row.Itemprice());
    }
    return catalogue;
}

void DataSelf::CreateUser(const std::string& userId) {
    User = UserData(userId, ShopCatalogue());
    PlayerPref().SaveTable(*User, false);
    // The id is the player's e-mail address, which stays out of the log.
    UserData shown = *User;
    if (!shown.UserId.empty()) shown.UserId = "(hidden)";
    engine::Log::Info("CREATE NEW USER. " + engine::RecordToText(shown));

    Device = DeviceData();
    Device->SetDefault();
    PlayerPref().SaveTable(*Device, true);
    Manager::GetInstance()->Audio->SyncVolume();
    // Comes after Device is replaced, since the language is read from the new record.
    ApplyLanguage();
}

void DataSelf::CreateTime(int64_t serverTime) { Time.emplace(serverTime); }

void DataSelf::TakeServerProfile(const std::string& userId, int32_t tutorialStatus, int64_t lastPlaySeconds) {
    // The server knows only these three values; the rest of the progress is the device's own.
    if (!User) User = UserData(userId, ShopCatalogue());
    if (!userId.empty()) User->UserId = userId;
    // Read before the status can be overwritten. If the tutorial is done here and the server sends
    // another status, the local one stays and the server is told; if it is not done here, the
    // server's status is taken as it is.
    const bool doneHere = User->HasDoneTutorial();
    if (!doneHere) User->TutorialStatus = tutorialStatus;
    User->LastPlaySeconds = lastPlaySeconds;
    PlayerPref().SaveTable(*User, true);
    // The empty handler ignores the answer. If the server still sends a status other than done at
    // the next profile, the request goes out again.
    if (doneHere && tutorialStatus != static_cast<int32_t>(Enum::TutorialStatus::Done)) {
        // In the background: the record here is right already, the server only catches up.
        Request().Post<UserReturnData>(Const::USER_FINISH_TUTORIAL, nullptr, {});
    }
}

RequestManager& DataSelf::Request() {
    if (!_request) _request = Manager::GetInstance()->Request;
    if (!_request) throw std::logic_error("the hub has no request client");
    return *_request;
}

void DataSelf::FinishTutorial() {
    // The answer arrives later, when this object or its player record may be gone, so the handler
    // holds a reference and checks both before it writes.
    engine::Ref<DataSelf> self(this);
    Request().Post<UserReturnData>(Const::USER_FINISH_TUTORIAL, nullptr, [self](const UserReturnData& answer) {
        DataSelf* data = self.Get();
        if (answer.Error != 0 || !data || !data->User) return;
        data->User->FinishTutorial();
        data->PlayerPref().SaveTable(*data->User, true);
    });
}

void DataSelf::ApplyLanguage() {
    if (!Localization || !Device) return;
    std::string language = SystemLanguageName(Device->Language);
    // An empty name means the stored number matches no known language; the lookup then keeps its
    // current one.
    if (language.empty()) {
        engine::Log::Warning("Unknown system language " + std::to_string(Device->Language) +
                             "; the texts stay as they are");
        return;
    }
    Localization->SetLanguage(language);
}

}  // namespace Tromlet
