#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tromlet {

// Scales an object from From toward To at a steady speed once played.
class TweenScale : public engine::Component {
public:
    // The object to scale; its own object when unset.
    engine::Ref<engine::SceneObject> Object;
    engine::Vec3 From = engine::Vec3::One();
    engine::Vec3 To = engine::Vec3::One();
    // Scale units per second.
    float Speed = 1;

    void Play();
    bool IsPlaying() const { return _isPlay; }

protected:
    void OnFrame() override;

private:
    engine::Transform& Scaled() const;

    bool _isPlay = false;
};

}  // namespace Tromlet
