/*
 * Moves the trail onto the ball each frame and toggles it just when its shown state must change;
 * without a rigid body it stays hidden.
 */
#include "game/gameplay/Ball.h"

namespace Tromlet {

void Ball::OnFrame() {
    if (!trail) return;
    if (ball) trail->GetTransform().SetPosition(ball->GetTransform().Position());
    bool moving = ballRigid && ballRigid->Velocity().Length() > 0;
    if (trail->ActiveSelf() != moving) trail->SetActive(moving);
}

}  // namespace Tromlet
