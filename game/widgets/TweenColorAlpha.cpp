#include "game/widgets/TweenColorAlpha.h"

#include <cmath>

#include "engine/core/World.h"

namespace Tromlet {

namespace {
constexpr float kArrived = 0.01f;
}

void TweenColorAlpha::Play() {
    if (!Graphic) return;
    Graphic->color.a = From;
    _isPlay = true;
}

void TweenColorAlpha::OnFrame() {
    if (!_isPlay) return;
    if (!Graphic) {
        _isPlay = false;
        return;
    }
    float alpha = Graphic->color.a;
    if (std::fabs(alpha - To) <= kArrived) {
        Graphic->color.a = To;
        _isPlay = false;
        return;
    }
    Graphic->color.a = alpha + GetWorld().GetTime().DeltaTime() * (To - alpha) * Speed;
}

}  // namespace Tromlet
