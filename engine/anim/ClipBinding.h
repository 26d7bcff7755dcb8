#pragma once
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// The tracks of one clip tied to the objects they animate under the object that plays it. A track
// whose path finds no object is logged once, at binding, and skipped; a target destroyed later is
// skipped too.
class ClipBinding {
public:
    ClipBinding() = default;
    ClipBinding(const AnimationClip& clip, SceneObject& root);

    // Writes each bound track's value at the clip time.
    void Apply(float clipTime) const;
    size_t BoundCount() const { return _bound.size(); }

private:
    struct Bound {
        const AnimationTrack* track;
        Ref<SceneObject> target;
    };
    static void ApplyTrack(const AnimationTrack& track, SceneObject& target, float time);
    std::vector<Bound> _bound;
};

}  // namespace engine
