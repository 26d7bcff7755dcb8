/*
 * Fades a graphic's alpha from one value towards another, frame by frame after Play.
 */
#include "game/widgets/TweenColorAlpha.h"

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace Tromlet {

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
    // Each step covers only a share of the remaining gap, so this snap ends the fade.
    if (engine::Arrived(alpha, To)) {
        Graphic->color.a = To;
        _isPlay = false;
        return;
    }
    Graphic->color.a = alpha + GetWorld().GetTime().DeltaTime() * (To - alpha) * Speed;
}

}  // namespace Tromlet
