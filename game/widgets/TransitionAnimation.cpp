/*
 * Slides an element from its recorded origin to an offset along one axis. Play and ResetAnimation
 * both stop the running slide by its routine name before they touch the position.
 */
#include "game/widgets/TransitionAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tromlet {

namespace {
constexpr const char* kSlideRoutine = "TransitionAnimation.Slide";
}

// The origin is where the scene placed the element.
void TransitionAnimation::OnCreate() {
    // Local position, so the slide stays relative to the parent.
    if (Rect) _origin = Rect->GetTransform().LocalPosition();
}

engine::Vec3 TransitionAnimation::TargetPosition() const {
    engine::Vec3 target = _origin;
    switch (Type) {
        case Direction::Up:
            target.y += Distance;
            break;
        case Direction::Down:
            target.y -= Distance;
            break;
        case Direction::Right:
            target.x += Distance;
            break;
        case Direction::Left:
            target.x -= Distance;
            break;
    }
    return target;
}

void TransitionAnimation::Play() {
    if (!Rect) {
        engine::Log::Warning("TransitionAnimation on " + Owner().Path() + " has no Rect to slide");
        return;
    }
    // Two slides at once would both write the position each frame.
    StopRoutines(kSlideRoutine);
    StartRoutine(SlideRoutine(TargetPosition()), kSlideRoutine);
}

void TransitionAnimation::ResetAnimation() {
    if (!Rect) return;
    StopRoutines(kSlideRoutine);
    Rect->GetTransform().SetLocalPosition(_origin);
}

engine::Routine TransitionAnimation::SlideRoutine(engine::Vec3 target) {
    float elapsed = 0;
    // A Duration of 0 or less skips the loop, and with it the division, and lands on the target at
    // once.
    while (elapsed < Duration) {
        // Checked again after each wait, as the element may have gone in between.
        if (!Rect) co_return;
        Rect->GetTransform().SetLocalPosition(engine::Lerp(_origin, target, engine::Clamp01(elapsed / Duration)));
        co_await engine::NextFrame();
        elapsed += GetWorld().GetTime().DeltaTime();
    }
    // The loop ends short of the target: with Duration 0.5 and frames of 0.2 seconds it shows 0,
    // 0.4 and 0.8 of the way.
    if (Rect) Rect->GetTransform().SetLocalPosition(target);
}

}  // namespace Tromlet
