#include "game/gameplay/RemoteKick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/gameplay/TapArea.h"
#include "game/popups/PopupBase.h"
#include "game/widgets/InputRelays.h"
#include "game/widgets/TvScreen.h"

namespace Tromlet {

void RemoteKick::OnCreate() {
    auto* trigger = Owner().Get<JoystickTrigger>();
    if (!trigger) trigger = &Owner().Add<JoystickTrigger>();
    trigger->CenterEvent.AddListener([this] { Press(); });
    trigger->LeftEvent.AddListener([this] { MoveAim(-1); });
    trigger->RightEvent.AddListener([this] { MoveAim(1); });
}

// With the ball at x 0, z 0, the goal at x 0, z 10 and Aim at 0.1, the direction is (0, 1) and the
// point is x 0.1, z -0.35, so the ball is pushed forward and to the left.
engine::Vec3 RemoteKick::AimPoint() const {
    if (!Tap || !Tap->Ball) return {};
    engine::Vec3 ball = Tap->Ball->GetTransform().Position();
    engine::Vec3 goal = Goal ? Goal->GetTransform().Position() : ball + engine::Vec3{0, 0, 1};
    float dx = goal.x - ball.x, dz = goal.z - ball.z;
    float length = std::sqrt(dx * dx + dz * dz);
    // A ball sitting on the goal's own spot is played straight up the pitch.
    if (length < 1e-4f) dx = 0, dz = 1, length = 1;
    dx /= length, dz /= length;
    // To the right of someone facing along (dx, dz), with y up, is (dz, -dx).
    engine::Vec3 point{ball.x - dx * Behind + dz * Aim, Tap->Yposition, ball.z - dz * Behind - dx * Aim};
    return point;
}

bool RemoteKick::TakesKeys() const {
    if (!Tap || !Tap->Enabled() || !Tap->Ball) return false;
    // A paused round stands still, and a popup or a cover has the keys: a press there is theirs.
    const engine::World& world = GetWorld();
    if (world.GetTime().TimeScale() <= 0 || world.IsCovered()) return false;
    for (const auto& popup : PopupBase::PopupStack)
        if (popup) return false;
    return true;
}

void RemoteKick::Press() {
    if (!TakesKeys()) return;
    auto* input = GetWorld().GetSystem<engine::Input>();
    double interval = input ? input->GetTapRules().interval : 0.3;
    double now = GetWorld().GetTime().UnscaledTime();
    _count = now - _lastPress <= interval ? _count + 1 : 1;
    _lastPress = now;
    Tap->targetPosition = AimPoint();
    Tap->GetTransform().SetPosition(Tap->targetPosition);
    if (Tap->Tap) Tap->Tap->Play("Bouncing", 1);
    if (_count == 1)
        Tap->Dribble();
    else
        Tap->Shoot();
}

void RemoteKick::MoveAim(int direction) {
    if (!TakesKeys()) return;
    Aim = std::clamp(Aim + AimStep * static_cast<float>(direction), -AimLimit, AimLimit);
}

void RemoteKick::OnAfterFrame() {
    if (!Marker) return;
    bool show = Tap && Tap->Enabled() && Tap->Ball && IsAndroidTvScreen();
    if (Marker->ActiveSelf() != show) Marker->SetActive(show);
    if (show) Marker->GetTransform().SetPosition(AimPoint());
}

}  // namespace Tromlet
