#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

template <class T>
struct Keyframe {
    float time = 0;
    T value{};
};

// What a track writes on its target object.
enum class TrackProperty {
    Position,  // local position, linear
    Scale,     // local scale, linear
    Rotation,  // local Euler angles in degrees, linear per axis
    Alpha,     // opacity of every fade target on the object, linear
    Active,    // the object's own active flag, stepped
};

// One animated property of one object. The path is relative to the object that plays the clip
// ("Panel/Title"); empty means that object itself. Keys are kept sorted by time.
struct AnimationTrack {
    TrackProperty property = TrackProperty::Position;
    std::string path;
    std::vector<Keyframe<Vec3>> vectorKeys;  // Position, Scale, Rotation
    std::vector<Keyframe<float>> floatKeys;  // Alpha
    std::vector<Keyframe<bool>> boolKeys;    // Active
};

// A named point in a clip at which the player tells its listeners, e.g. "Sync" at the end of an
// opening popup. The argument is free text for the listener.
struct AnimationEvent {
    float time = 0;
    std::string name;
    std::string argument;
};

// A timeline of tracks and events, shared read-only by every player that plays it. Between keys
// values are interpolated linearly (active flags step); before the first key and after the last
// the nearest key holds.
class AnimationClip {
public:
    // Throws std::invalid_argument for a negative or non-finite length.
    AnimationClip(std::string name, float length, bool loop = false);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Each throws std::invalid_argument for no keys or a key time that is negative or not finite;
    // the clip is left as it was.
    AnimationClip& AddPosition(std::string path, std::vector<Keyframe<Vec3>> keys);
    AnimationClip& AddScale(std::string path, std::vector<Keyframe<Vec3>> keys);
    AnimationClip& AddRotation(std::string path, std::vector<Keyframe<Vec3>> eulerKeys);
    AnimationClip& AddAlpha(std::string path, std::vector<Keyframe<float>> keys);
    AnimationClip& AddActive(std::string path, std::vector<Keyframe<bool>> keys);
    // Throws std::invalid_argument for a time outside 0..Length().
    AnimationClip& AddEvent(float time, std::string name, std::string argument = {});

    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    // Sorted by time.
    const std::vector<AnimationEvent>& Events() const { return _events; }

private:
    AnimationClip& AddVectorTrack(TrackProperty property, std::string path, std::vector<Keyframe<Vec3>> keys);

    std::string _name;
    float _length;
    bool _loop;
    std::vector<AnimationTrack> _tracks;
    std::vector<AnimationEvent> _events;
};

// Values of a key list at a time (keys sorted by time, at least one).
Vec3 SampleLinear(const std::vector<Keyframe<Vec3>>& keys, float time);
float SampleLinear(const std::vector<Keyframe<float>>& keys, float time);
bool SampleStep(const std::vector<Keyframe<bool>>& keys, float time);

}  // namespace engine
