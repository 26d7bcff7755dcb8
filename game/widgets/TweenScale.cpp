#include "game/widgets/TweenScale.h"

#include "engine/core/World.h"
#include "game/widgets/MoveTowards.h"

namespace Tromlet {

namespace {
constexpr float kArrived = 0.01f;
}

engine::Transform& TweenScale::Scaled() const { return Object ? Object->GetTransform() : GetTransform(); }

void TweenScale::Play() {
    Scaled().SetLocalScale(From);
    _isPlay = true;
}

void TweenScale::OnFrame() {
    if (!_isPlay) return;
    engine::Transform& t = Scaled();
    engine::Vec3 scale = t.LocalScale();
    if (engine::Distance(scale, To) <= kArrived) {
        t.SetLocalScale(To);
        _isPlay = false;
        return;
    }
    t.SetLocalScale(MoveTowards(scale, To, Speed * GetWorld().GetTime().DeltaTime()));
}

}  // namespace Tromlet
