/*
 * Builds animation clips from keyframe tracks and timed events, and reads key lists at a given
 * time. The track adders pass their keys through CheckAndSort before storing anything, so the
 * binary search behind the sampling can rely on a sorted list with at least one key. Sampling
 * keeps no state between calls, so times may be asked for in any order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// Both checks come before the sort because a NaN time would break the ordering that the sort and
// the later searches need. The sort is stable: two keys at the same time keep the order given, so
// the later one holds from that time on, which makes a jump.
template <class T>
void CheckAndSort(const std::string& clip, const std::string& path, std::vector<Keyframe<T>>& keys) {
    if (keys.empty()) throw std::invalid_argument("clip '" + clip + "': track '" + path + "' has no keys");
    for (const auto& key : keys)
        if (!std::isfinite(key.time) || key.time < 0)
            throw std::invalid_argument("clip '" + clip + "': track '" + path + "' has a key at time " +
                                        std::to_string(key.time));
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

// Finds the first key strictly later than the time, so a key exactly at the time counts as
// reached: for keys at 0, 1 and 2, time 1 gives the key at 2.
template <class T>
auto FirstKeyAfter(const std::vector<Keyframe<T>>& keys, float time) {
    return std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe<T>& k) { return t < k.time; });
}

// With keys 10 at 0 s and 20 at 2 s, time 0.5 gives a weight of 0.25 and so 12.5.
template <class T>
T Interpolate(const std::vector<Keyframe<T>>& keys, float time) {
    auto after = FirstKeyAfter(keys, time);
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end()) return keys.back().value;
    const Keyframe<T>& before = *(after - 1);
    // after->time > time >= before.time, so the span is never zero.
    return Lerp(before.value, after->value, (time - before.time) / (after->time - before.time));
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(length), _loop(loop) {
    // A length of 0 is accepted. The message reads _name because name has already been moved from.
    if (!std::isfinite(length) || length < 0)
        throw std::invalid_argument("clip '" + _name + "' has a length of " + std::to_string(length) + " s");
}

AnimationClip& AnimationClip::AddVectorTrack(TrackProperty property, std::string path,
                                             std::vector<Keyframe<Vec3>> keys) {
    // Runs before the track is built, so a throw leaves _tracks unchanged.
    CheckAndSort(_name, path, keys);
    AnimationTrack track;
    track.property = property;
    track.path = std::move(path);
    track.vectorKeys = std::move(keys);
    _tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AddPosition(std::string path, std::vector<Keyframe<Vec3>> keys) {
    return AddVectorTrack(TrackProperty::Position, std::move(path), std::move(keys));
}

AnimationClip& AnimationClip::AddScale(std::string path, std::vector<Keyframe<Vec3>> keys) {
    return AddVectorTrack(TrackProperty::Scale, std::move(path), std::move(keys));
}

AnimationClip& AnimationClip::AddRotation(std::string path, std::vector<Keyframe<Vec3>> eulerKeys) {
    return AddVectorTrack(TrackProperty::Rotation, std::move(path), std::move(eulerKeys));
}

AnimationClip& AnimationClip::AddAlpha(std::string path, std::vector<Keyframe<float>> keys) {
    CheckAndSort(_name, path, keys);
    AnimationTrack track;
    track.property = TrackProperty::Alpha;
    track.path = std::move(path);
    track.floatKeys = std::move(keys);
    _tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AddActive(std::string path, std::vector<Keyframe<bool>> keys) {
    CheckAndSort(_name, path, keys);
    AnimationTrack track;
    track.property = TrackProperty::Active;
    track.path = std::move(path);
    track.boolKeys = std::move(keys);
    _tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name, std::string argument) {
    // Both ends of the clip are allowed, so a clip of length 0 takes events at time 0.
    if (!std::isfinite(time) || time < 0 || time > _length)
        throw std::invalid_argument("clip '" + _name + "': event '" + name + "' at " + std::to_string(time) +
                                    " s lies outside the clip");
    AnimationEvent event{time, std::move(name), std::move(argument)};
    // Inserting after events of equal time keeps them in the order they were added.
    auto at = std::upper_bound(_events.begin(), _events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, std::move(event));
    return *this;
}

Vec3 SampleLinear(const std::vector<Keyframe<Vec3>>& keys, float time) { return Interpolate(keys, time); }

float SampleLinear(const std::vector<Keyframe<float>>& keys, float time) { return Interpolate(keys, time); }

// Holds the value of the last key at or before the time: with false at 0 and true at 0.5, time
// 0.49 gives false and 0.5 gives true.
bool SampleStep(const std::vector<Keyframe<bool>>& keys, float time) {
    auto after = FirstKeyAfter(keys, time);
    return after == keys.begin() ? keys.front().value : (after - 1)->value;
}

}  // namespace engine
