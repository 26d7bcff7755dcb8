#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace Tromlet {

// Shows the frames per second twice a second, or "Pause" while the game is paused. It waits in
// real time: a paused game's clock stands still, and the read-out must not stand still with it.
// Its parent object is kept across scene loads.
class FPSCounter : public engine::Component {
public:
    engine::Ref<engine::Label> Text;

    // 1 / frame time, rounded to the nearest whole number (a half to the even one).
    static std::string FramesPerSecond(float frameSeconds);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Routine CountRoutine();
};

}  // namespace Tromlet
