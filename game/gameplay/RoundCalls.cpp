/*
 * Looks up the shared services and the player record anew on every call and keeps no pointer
 * between calls, so the round's classes need no wiring to them and a missing piece turns into
 * silence or nullptr.
 */
#include "game/gameplay/RoundCalls.h"

#include "engine/core/World.h"
#include "engine/platform/GamesService.h"
#include "game/data/DataSelf.h"
#include "game/data/PlayerPrefManager.h"
#include "game/framework/Manager.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"

namespace Tromlet::Round {

void PlaySound(Enum::Sound sound) {
    Manager* hub = Manager::GetInstance();
    if (hub && hub->Audio) hub->Audio->PlayOneShot(sound);
}

UserData* Player() {
    DataSelf* data = DataSelf::GetInstance();
    // The pointer leads to the live record itself, so a caller's writes change it in place.
    return data && data->User ? &*data->User : nullptr;
}

void SavePlayer() {
    Manager* hub = Manager::GetInstance();
    if (hub && hub->PlayerPref) hub->PlayerPref->SaveTable<UserData>(true);
}

AdsManager* Ads() {
    Manager* hub = Manager::GetInstance();
    return hub ? hub->Ads.Get() : nullptr;
}

engine::GamesService* Games(engine::World& world) { return world.GetSystem<engine::GamesService>(); }

}  // namespace Tromlet::Round
