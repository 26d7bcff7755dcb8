/*
 * Turns contacts with the goal frame into the hit sound; the bar also raises the player's hit
 * count, which the round's settlement checks for an achievement.
 */
#include "game/gameplay/CrossBar.h"

#include "game/data/UserData.h"
#include "game/gameplay/RoundCalls.h"

namespace Tromlet {

void CrossBar::OnEnterContact(const engine::Contact&) {
    hitcrossbar = true;
    Round::PlaySound(Enum::Sound::HitCrossbar);
    if (UserData* user = Round::Player()) user->HitGoalGate += 1;
}

void CrossbarSound::OnEnterContact(const engine::Contact&) { Round::PlaySound(Enum::Sound::HitCrossbar); }

}  // namespace Tromlet
