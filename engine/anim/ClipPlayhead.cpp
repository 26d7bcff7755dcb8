#include "engine/anim/ClipPlayhead.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

void ClipPlayhead::Start(std::shared_ptr<const AnimationClip> clip, SceneObject& root, int passes) {
    _clip = std::move(clip);
    _root = Ref<SceneObject>(&root);
    _binding = ClipBinding();
    _passes = _clip && _clip->Length() <= 0 ? 1 : std::max(0, passes);
    _played = 0;
    _fresh = true;
}

void ClipPlayhead::Clear() {
    _clip.reset();
    _root.Reset();
    _binding = ClipBinding();
    _played = 0;
    _fresh = true;
}

bool ClipPlayhead::Finished() const {
    if (!_clip || _passes == 0) return false;
    if (PassLength() <= 0) return !_fresh;
    return _played >= _passes * PassLength();
}

float ClipPlayhead::ClipTime() const {
    double length = PassLength();
    if (length <= 0) return 0;
    if (Finished()) return static_cast<float>(length);
    return static_cast<float>(std::fmod(_played, length));
}

std::vector<ClipCrossing> ClipPlayhead::Advance(float seconds) {
    std::vector<ClipCrossing> crossings;
    if (!_clip) return crossings;
    SceneObject* root = _root.Get();
    if (!root) return crossings;
    if (_fresh) _binding = ClipBinding(*_clip, *root);

    // The seconds go on counting after the last pass: players read them as time in the state.
    double from = _played;
    _played += std::max(0.0f, seconds);
    Collect(from, _played, _fresh, crossings);
    _fresh = false;
    _binding.Apply(ClipTime());
    return crossings;
}

// Pass p of the clip covers [p * length, (p + 1) * length]; an event at clip time t happens at
// p * length + t. Crossings are ordered by pass, then clip time, with the pass end last.
void ClipPlayhead::Collect(double from, double to, bool includeFrom, std::vector<ClipCrossing>& out) const {
    const double length = PassLength();
    auto inWindow = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    auto addPass = [&](int pass, double start) {
        for (const AnimationEvent& e : _clip->Events())
            if (inWindow(start + e.time)) out.push_back({ClipCrossing::Kind::Event, e, pass});
        if (inWindow(start + length))
            out.push_back({ClipCrossing::Kind::PassEnd, {}, pass});
    };
    if (length <= 0) {
        addPass(0, 0.0);
        return;
    }
    long first = std::max(0L, static_cast<long>(std::floor(from / length)) - 1);
    long last = static_cast<long>(std::floor(to / length));
    if (_passes > 0) last = std::min(last, static_cast<long>(_passes) - 1);
    for (long pass = first; pass <= last; ++pass) addPass(static_cast<int>(pass), pass * length);
}

}  // namespace engine
