#include "game/net/LoginManager.h"

namespace Tromlet {

void LoginManager::DoLoginSequence(std::function<void()> onComplete) {
    if (onComplete) onComplete();
}

}  // namespace Tromlet
