#include "game/gameplay/GateShuttle.h"

#include "game/gameplay/FieldActors.h"
#include "game/gameplay/GoalEffect.h"

namespace Tromlet {

void GateShuttle::OnFrame() {
    GoalEffect* goals = Goals.Get();
    GoalGateMoving* mover = Mover.Get();
    if (!goals || !mover) return;
    if (goals->TotalGoal >= FromGoal) {
        // Set off towards one mark; from there the patrol keeps itself going.
        if (!mover->MoveLeft && !mover->MoveRight) mover->MoveLeft = true;
    } else {
        mover->MoveLeft = false;
        mover->MoveRight = false;
    }
}

}  // namespace Tromlet
