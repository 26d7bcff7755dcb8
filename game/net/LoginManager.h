#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace Tromlet {

// Brings the player from start-up to a playable state. The sign-in, the local and server records,
// the clock and the consent steps come with the login sequence; until then the sequence has no
// steps and reports completion at once, so the game screen can finish starting.
class LoginManager : public engine::Component {
public:
    // True while the sequence runs.
    bool IsLoginSequence = false;

    // onComplete (may be empty) runs once, after the last step.
    void DoLoginSequence(std::function<void()> onComplete);
};

}  // namespace Tromlet
