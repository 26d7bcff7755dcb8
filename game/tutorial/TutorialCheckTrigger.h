#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/framework/Enum.h"

namespace Tromlet {

// Reports triggers from a control's or an animation's event: each value that names the current
// step at its turn moves the tutorial on, so [1001, 1002] at 1001 advances twice.
class TutorialCheckTrigger : public engine::Component {
public:
    std::vector<Enum::TutorialTrigger> Triggers;
    void CheckTutorialTrigger();
};

}  // namespace Tromlet
