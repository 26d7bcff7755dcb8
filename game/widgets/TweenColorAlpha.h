#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace Tromlet {

// Fades an image or label from From toward To, slowing down near the end.
class TweenColorAlpha : public engine::Component {
public:
    engine::Ref<engine::Graphic> Graphic;
    float From = 0;
    float To = 1;
    // The share of the remaining distance covered per second.
    float Speed = 1;

    void Play();
    bool IsPlaying() const { return _isPlay; }

protected:
    void OnFrame() override;

private:
    bool _isPlay = false;
};

}  // namespace Tromlet
