/*
 * Drives a ClipPlayhead from the frame clock and turns the crossings it reports into pass counts
 * and listener calls. Play and Stop reset the playhead and raise _starts; Advance and Finish
 * compare that counter after calling listeners, and drop the rest of their work once it has
 * changed.
 */
#include "engine/anim/SkeletalPlayer.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void SkeletalPlayer::AddAnimation(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) throw std::invalid_argument("a skeletal animation needs a clip");
    std::string name = clip->Name();
    _animations[name] = std::move(clip);
}

void SkeletalPlayer::Play(const std::string& name, int times) {
    auto it = _animations.find(name);
    if (it == _animations.end()) {
        Log::Warning("SkeletalPlayer on '" + Owner().Path() + "': no animation '" + name + "'");
        return;
    }
    ++_starts;
    _playhead.Start(it->second, Owner(), times <= 0 ? 0 : times);
    _playing = true;
    _timesDone = 0;
}

void SkeletalPlayer::Stop() {
    ++_starts;
    _playing = false;
    _playhead.Clear();
}

void SkeletalPlayer::Stop(const std::string& name) {
    if (_playing && CurrentAnimation() == name) Stop();
}

const std::string& SkeletalPlayer::CurrentAnimation() const {
    static const std::string none;
    return _playing ? _playhead.Clip()->Name() : none;
}

void SkeletalPlayer::OnAfterFrame() {
    if (!_playing) return;
    const Time& time = GetWorld().GetTime();
    Advance((_timeMode == AnimationTimeMode::Scaled ? time.DeltaTime() : time.UnscaledDeltaTime()) * _speed);
}

void SkeletalPlayer::Advance(float seconds) {
    const unsigned start = _starts;
    // The playhead has already moved and written the pose before the first crossing is handled.
    // With a 1 second clip played twice, a 2.5 second step reports both pass ends, so _timesDone
    // reaches 2 and Finish runs in the same call.
    for (const ClipCrossing& crossing : _playhead.Advance(seconds)) {
        if (crossing.kind == ClipCrossing::Kind::PassEnd) {
            ++_timesDone;
        } else {
            auto listeners = _eventListeners;  // a listener may change the list
            // Walks the copy but checks the live map, so a listener removed by an earlier one is
            // not called.
            for (auto& [id, listener] : listeners)
                if (_eventListeners.count(id)) listener(crossing.event);
        }
        if (start != _starts) return;  // a listener played or stopped something
    }
    if (_playhead.Finished()) Finish();
}

void SkeletalPlayer::Finish() {
    // Copied while _playing is still true, since CurrentAnimation answers an empty name
    // afterwards. Clearing _playing before the calls lets a listener start a new animation without
    // it being switched off here.
    std::string name = CurrentAnimation();
    _playing = false;
    const unsigned start = _starts;
    auto listeners = _completeListeners;
    for (auto& [id, listener] : listeners) {
        if (_completeListeners.count(id)) listener(name);
        if (start != _starts) return;
    }
}

int SkeletalPlayer::AddCompleteListener(CompleteListener listener) {
    // Both listener maps draw ids from one counter, so an id is in at most one of them and
    // RemoveListener can erase from both.
    int id = _nextListenerId++;
    _completeListeners.emplace(id, std::move(listener));
    return id;
}

int SkeletalPlayer::AddEventListener(EventListener listener) {
    int id = _nextListenerId++;
    _eventListeners.emplace(id, std::move(listener));
    return id;
}

void SkeletalPlayer::RemoveListener(int id) {
    _completeListeners.erase(id);
    _eventListeners.erase(id);
}

}  // namespace engine
