#include "game/services/AdsManager.h"

namespace Tromlet {

void AdsManager::Initialize() {}

}  // namespace Tromlet
