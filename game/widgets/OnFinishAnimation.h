#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/widgets/StringEvent.h"

namespace Tromlet {

// Relays an animation's event to the listeners set in the scene.
class OnFinishAnimation : public engine::Component {
public:
    StringEvent Events;

    void OnFinish(const std::string& str) { Events.Invoke(str); }
};

}  // namespace Tromlet
