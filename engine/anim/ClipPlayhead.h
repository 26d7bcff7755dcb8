#pragma once
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBinding.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// Something a playhead passed while it moved: a clip event, or the end of one pass of the clip.
struct ClipCrossing {
    enum class Kind { Event, PassEnd };
    Kind kind = Kind::Event;
    AnimationEvent event;  // for Kind::Event
    int pass = 0;          // which pass, from 0
};

// Plays one clip over an object tree for a number of passes: counts the seconds, wraps from the end
// back to the start between passes, holds the last pose after the last pass, and reports what it
// crossed in time order. The tracks are bound on the first advance, so the tree may still be built
// after Start. A clip of length 0 has a single pass, which ends on the first advance.
class ClipPlayhead {
public:
    // passes: how often the clip runs before it holds its end; 0 runs it until it is replaced.
    void Start(std::shared_ptr<const AnimationClip> clip, SceneObject& root, int passes);
    void Clear();

    const AnimationClip* Clip() const { return _clip.get(); }
    // Seconds played since the start, all passes together; it goes on counting after the last.
    double Played() const { return _played; }
    // Where in the clip the pose is: wraps between passes, holds at the length after the last.
    float ClipTime() const;
    bool Finished() const;

    // Moves on by the seconds (negative counts as 0), writes the pose, and answers what it passed:
    // events at or after the start (those at time 0 on the first advance), and pass ends.
    std::vector<ClipCrossing> Advance(float seconds);

private:
    double PassLength() const { return _clip ? _clip->Length() : 0.0; }
    void Collect(double from, double to, bool includeFrom, std::vector<ClipCrossing>& out) const;

    std::shared_ptr<const AnimationClip> _clip;
    Ref<SceneObject> _root;
    ClipBinding _binding;
    int _passes = 1;
    double _played = 0;
    bool _fresh = true;
};

}  // namespace engine
