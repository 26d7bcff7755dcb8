/*
 * Gives every stored setting its first-run value, so nothing earlier survives.
 */
#include "game/data/DeviceData.h"

namespace Tromlet {

void DeviceData::SetDefault() {
    BGM = 1;
    SFX = 1;
    Language = EnglishLanguage;
    ServerToken.clear();
    IsConsentData.reset();
}

}  // namespace Tromlet
