#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tromlet {

class GoalEffect;
class GoalGateMoving;

// Late in a long round the goal starts to shuttle sideways: once the round's goals reach
// `FromGoal`, the gate's patrol is set going; a new round (goals back under it) stops it where
// it stands, for the round start to put the gate back on its mark.
class GateShuttle : public engine::Component {
public:
    engine::Ref<GoalEffect> Goals;
    engine::Ref<GoalGateMoving> Mover;
    int FromGoal = 10;

protected:
    void OnFrame() override;
};

}  // namespace Tromlet
