#pragma once
#include "game/framework/Enum.h"

namespace engine {
class GamesService;
class World;
}  // namespace engine

namespace Tromlet {

class AdsManager;
class UserData;

// The hub and data owner as the round reaches them; each is a no-op when the piece is not there
// (a test world without the hub, or while the application quits).
namespace Round {

void PlaySound(Enum::Sound sound);
// The live player record; nullptr before login.
UserData* Player();
// Stores the live player record.
void SavePlayer();
AdsManager* Ads();
engine::GamesService* Games(engine::World& world);

}  // namespace Round
}  // namespace Tromlet
