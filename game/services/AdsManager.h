#pragma once
#include "engine/core/Component.h"

namespace Tromlet {

// Shows video advertisements through the ads service. For now only the start-up call the hub
// makes is here; there is no ads service on this platform yet, so it has nothing to start.
class AdsManager : public engine::Component {
public:
    // Registers with the ads service and starts it with the game's ads id; nothing when the id is
    // empty or no service is available.
    void Initialize();
};

}  // namespace Tromlet
