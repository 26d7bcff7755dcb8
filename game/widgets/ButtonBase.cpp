/*
 * Plays the button sounds as one-shots through the hub's audio service, looked up at each call;
 * without a hub or audio the call is silent.
 */
#include "game/widgets/ButtonBase.h"

#include "game/framework/Manager.h"
#include "game/services/AudioManager.h"

namespace Tromlet {

namespace {
void PlayOnce(Enum::Sound sound) {
    Manager* hub = Manager::GetInstance();
    if (hub && hub->Audio) hub->Audio->PlayOneShot(sound);
}
}  // namespace

void ButtonBase::PlayButtonClick() { PlayOnce(Enum::Sound::ClickButton); }

void ButtonBase::PlayButtonClose() { PlayOnce(Enum::Sound::CloseButton); }

}  // namespace Tromlet
