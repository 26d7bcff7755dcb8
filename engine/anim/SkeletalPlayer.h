#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationTimeMode.h"
#include "engine/anim/ClipPlayhead.h"
#include "engine/core/Component.h"

namespace engine {

// Plays named animations of a 2D rig (banners, highlights, the tap marker) a given number of times.
// The rig is the object and its descendants; each animation is a clip over them, known by the
// clip's name. The clip's own loop flag is not used here: the number of times given to Play is.
//
// It advances after the per-frame calls, like the animator, and writes poses only while playing:
// when the last time through ends it writes the final pose, tells its completion listeners and
// stops. Stop leaves the rig in the pose it has.
class SkeletalPlayer : public Component {
public:
    using CompleteListener = std::function<void(const std::string& animation)>;
    using EventListener = std::function<void(const AnimationEvent& event)>;

    // Adds the clip under its name, replacing one of the same name. Throws std::invalid_argument
    // for no clip.
    void AddAnimation(std::shared_ptr<const AnimationClip> clip);
    bool HasAnimation(const std::string& name) const { return _animations.count(name) > 0; }

    // Plays the animation from its start, times times in a row; 0 or less plays it until stopped.
    // It replaces whatever played, even the same animation. An unknown name is logged and changes
    // nothing.
    void Play(const std::string& name, int times = 1);
    // Stops whatever plays, without a completion call.
    void Stop();
    // Stops only if that animation is the one playing.
    void Stop(const std::string& name);

    bool IsPlaying() const { return _playing; }
    // The animation playing; empty when none plays.
    const std::string& CurrentAnimation() const;
    // Times through the current animation finished so far.
    int TimesDone() const { return _timesDone; }

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }
    AnimationTimeMode TimeMode() const { return _timeMode; }
    void SetTimeMode(AnimationTimeMode mode) { _timeMode = mode; }

    int AddCompleteListener(CompleteListener listener);
    int AddEventListener(EventListener listener);
    void RemoveListener(int id);

protected:
    void OnAfterFrame() override;

private:
    void Advance(float seconds);
    void Finish();

    std::map<std::string, std::shared_ptr<const AnimationClip>> _animations;
    ClipPlayhead _playhead;
    bool _playing = false;
    int _timesDone = 0;
    float _speed = 1;
    AnimationTimeMode _timeMode = AnimationTimeMode::Scaled;
    // Grows on every Play and Stop, so a listener that plays something else ends the old dispatch.
    unsigned _starts = 0;
    std::map<int, CompleteListener> _completeListeners;
    std::map<int, EventListener> _eventListeners;
    int _nextListenerId = 1;
};

}  // namespace engine
