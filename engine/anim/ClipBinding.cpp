/*
 * Resolves each track of a clip to a scene object once, then writes sampled values to those
 * objects on every Apply. The constructor does the path lookups, so Apply only has to check that
 * each target still exists before ApplyTrack picks the key list and setter for the track's
 * property.
 */
#include "engine/anim/ClipBinding.h"

#include "engine/core/Alpha.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

ClipBinding::ClipBinding(const AnimationClip& clip, SceneObject& root) {
    for (const AnimationTrack& track : clip.Tracks()) {
        SceneObject* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) {
            Log::Warning("clip '" + clip.Name() + "' on '" + root.Path() + "': no object at '" + track.path +
                         "', its track is skipped");
            continue;
        }
        // Keeps the track's address, not a copy, so the clip's tracks must stay in place for as
        // long as the binding is used.
        _bound.push_back({&track, Ref<SceneObject>(target)});
    }
}

void ClipBinding::Apply(float clipTime) const {
    for (const Bound& bound : _bound)
        if (SceneObject* target = bound.target.Get()) ApplyTrack(*bound.track, *target, clipTime);
}

void ClipBinding::ApplyTrack(const AnimationTrack& track, SceneObject& target, float time) {
    Transform& transform = target.GetTransform();
    switch (track.property) {
        case TrackProperty::Position:
            transform.SetLocalPosition(SampleLinear(track.vectorKeys, time));
            break;
        case TrackProperty::Scale:
            transform.SetLocalScale(SampleLinear(track.vectorKeys, time));
            break;
        case TrackProperty::Rotation:
            transform.SetLocalEulerAngles(SampleLinear(track.vectorKeys, time));
            break;
        case TrackProperty::Alpha: {
            float alpha = SampleLinear(track.floatKeys, time);
            // One object may carry several alpha targets; they all get the same value.
            for (AlphaTarget* fade : target.GetAll<AlphaTarget>()) fade->SetAlpha(alpha);
            break;
        }
        case TrackProperty::Active: {
            bool active = SampleStep(track.boolKeys, time);
            // Calls SetActive only on a change, so a held key does not repeat the call at every
            // Apply.
            if (target.ActiveSelf() != active) target.SetActive(active);
            break;
        }
    }
}

}  // namespace engine
