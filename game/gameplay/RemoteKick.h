#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tromlet {

class TapArea;

// Kicking without a touch screen, for a remote, a keyboard or a game controller: the confirm
// button taps the tap area at the aim point, a little behind the ball on its line to the goal
// (one press dribbles, a second quick press shoots), and Left and Right slide the aim point
// across the behind of the ball, so the kick leaves to the other side. The keys come through a
// joystick trigger on the same object; they only count while the tap area takes input and the
// round runs uncovered: not paused, no popup open, no cover up.
class RemoteKick : public engine::Component {
public:
    engine::Ref<TapArea> Tap;
    engine::Ref<engine::SceneObject> Goal;
    // Shown at the aim point while the tap area takes input.
    engine::Ref<engine::SceneObject> Marker;
    float Behind = 0.35f;   // world units from the ball's centre back along the line to the goal
    float AimStep = 0.1f;   // sideways per Left or Right press
    float AimLimit = 0.3f;  // farthest sideways either way
    float Aim = 0;          // current sideways offset; positive is to the right facing the goal

    // The point the confirm button taps: behind the ball, shifted by Aim, at the tap height.
    engine::Vec3 AimPoint() const;
    // One confirm press: a dribble, or a shot when it follows the last within the tap interval.
    void Press();
    // One Left (-1) or Right (+1) press.
    void MoveAim(int direction);

protected:
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    bool TakesKeys() const;

    double _lastPress = -1e9;
    int _count = 0;
};

}  // namespace Tromlet
