#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tromlet {

// After a goal the gate (and the boards behind it) jump a whole step up the pitch at once, and
// the camera glides after them only from the next frame: for a few frames the goal would be
// nowhere on screen. This keeps a copy of the pictures where the object stood when it jumped,
// so the goal stays drawn until the camera has come far enough for the real one to show, and
// then fades it out.
class StandIn : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Source;  // the object that jumps
    engine::Ref<engine::SceneObject> Copy;    // its pictures, on an object of their own
    engine::Ref<engine::SceneObject> Camera;  // the rig that follows the jump
    float Jump = 1;        // a move up the pitch of more than this in one frame is a jump
    float FadeFrom = 1.8f;  // how far the camera has followed when the copy starts to fade
    float GoneAt = 3.6f;    // and when it is gone
    float Longest = 1.5f;   // seconds at most, should the camera not follow at all

    bool Shown() const { return Copy && Copy->ActiveSelf(); }

protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    void SetAlpha(float alpha);
    // Each picture of the copy with its own opacity, which the fade scales.
    std::vector<std::pair<engine::Ref<engine::Component>, float>> _pictures;
    engine::Vec3 _last;
    float _cameraAtJump = 0;
    float _shownFor = 0;
};

}  // namespace Tromlet
