/*
 * Play puts the scale at From at once. OnFrame then steps it by Speed times the frame's delta
 * time, and the frame that finds it arrived sets To exactly and stops.
 */
#include "game/widgets/TweenScale.h"

#include "engine/core/World.h"
#include "engine/core/Math.h"

namespace Tromlet {

engine::Transform& TweenScale::Scaled() const { return Object ? Object->GetTransform() : GetTransform(); }

void TweenScale::Play() {
    Scaled().SetLocalScale(From);
    _isPlay = true;
}

void TweenScale::OnFrame() {
    if (!_isPlay) return;
    engine::Transform& t = Scaled();
    engine::Vec3 scale = t.LocalScale();
    if (engine::Arrived(scale, To)) {
        t.SetLocalScale(To);
        _isPlay = false;
        return;
    }
    t.SetLocalScale(engine::MoveTowards(scale, To, Speed * GetWorld().GetTime().DeltaTime()));
}

}  // namespace Tromlet
