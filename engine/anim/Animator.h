#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationTimeMode.h"
#include "engine/anim/AnimatorParameters.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/anim/ClipPlayhead.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
};

// A state machine of clips on a scene object. Each state plays one clip (looping or not, as the clip
// says) on the object and its descendants; transitions between states test integer, boolean and
// trigger parameters and, optionally, how far the state has played.
//
// Built in code, parameters first:
//   auto& anim = popup.Add<engine::Animator>();
//   anim.AddInteger("Event");
//   anim.AddState("Closed", closedClip);
//   anim.AddState("Open", openClip);
//   anim.AddAnyStateTransition("Open").WhenInt("Event", engine::IntTest::Equals, 1);
//
// Each frame, after the per-frame calls and routines (so a parameter set in either acts the same
// frame), an enabled animator: takes at most one transition whose conditions hold (from any state
// first, then from the current state, each in the order added); advances the state's clip by the
// frame time times the state's speed and writes its pose; tells its listeners of the clip events
// and clip ends it passed; and, if the state has just reached the exit time of one of its
// transitions whose conditions hold, takes it and writes the new state's first pose at once.
// Disabled (or on an inactive object), nothing advances and nothing is written.
//
// The first state added is the default one and plays from the start. Bad names given to Play or
// the parameter calls are logged and change nothing.
class Animator : public Component {
public:
    using ClipEndListener = std::function<void(const std::string& stateName)>;
    using EventListener = std::function<void(const AnimationEvent& event)>;
    // Told after each evaluation whether it took a transition, so a caller that changed a
    // parameter learns that nothing will play (and no clip event will come) for it.
    using EvaluationListener = std::function<void(bool tookTransition)>;

    // --- building ------------------------------------------------------------------------------
    // Throws std::invalid_argument for a second state of the same name, no clip, or a negative speed.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    // Makes the state the default; before the first frame it also becomes the current one.
    void SetDefaultState(const std::string& name);
    // Throws std::invalid_argument for an unknown state.
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
    AnimatorTransition& AddAnyStateTransition(const std::string& to);
    // Throw std::invalid_argument for a name declared twice.
    void AddInteger(std::string name, int initial = 0);
    void AddBool(std::string name, bool initial = false);
    void AddTrigger(std::string name);

    // --- parameters ----------------------------------------------------------------------------
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // --- playing -------------------------------------------------------------------------------
    // Enters the state at its start; its pose is written on the next evaluation.
    void Play(const std::string& stateName);
    bool HasState(const std::string& name) const { return _states.count(name) > 0; }
    // Empty while the animator has no states.
    const std::string& CurrentStateName() const;
    const AnimationClip* CurrentClip() const { return _playhead.Clip(); }
    float ClipLength() const;
    // Clip lengths played in the current state: the fraction is the place in the clip, the whole
    // part the loops done. It grows past 1 for looping clips; a clip that does not loop holds its
    // last pose while this goes on counting, so ClipLength() * NormalizedTime() is always the
    // seconds the state has played (a clip of length 0 reads 1 once played).
    float NormalizedTime() const;

    AnimationTimeMode TimeMode() const { return _timeMode; }
    void SetTimeMode(AnimationTimeMode mode) { _timeMode = mode; }

    // Called each time the current state's clip reaches its end: once for a clip that does not
    // loop, at every loop's end for one that does.
    int AddClipEndListener(ClipEndListener listener);
    int AddEventListener(EventListener listener);
    // Called at the end of every evaluation, after the clip events and clip ends it dispatched.
    int AddEvaluationListener(EvaluationListener listener);
    void RemoveListener(int id);

protected:
    void OnAfterFrame() override;

private:
    const AnimatorState* FindState(const std::string& name) const;
    void Enter(const AnimatorState& state);
    void Evaluate(float seconds);
    void Step(float seconds);
    const AnimatorTransition* ReadyTransition(bool exitTimeOnly) const;
    bool Take(const AnimatorTransition* transition);
    void Dispatch(const std::vector<ClipCrossing>& crossings);
    int* Parameter(const std::string& name, ParameterKind kind, const char* call);
    const int* Parameter(const std::string& name, ParameterKind kind, const char* call) const;
    void Complain(const std::string& message) const;

    std::map<std::string, AnimatorState> _states;
    std::string _defaultState;
    const AnimatorState* _current = nullptr;
    AnimatorParameters _parameters;
    std::deque<AnimatorTransition> _transitions;
    ClipPlayhead _playhead;
    AnimationTimeMode _timeMode = AnimationTimeMode::Scaled;
    bool _evaluated = false;
    // Grows on every state entry, so a listener that enters a state stops the rest of a dispatch.
    unsigned _entries = 0;
    std::map<int, ClipEndListener> _clipEndListeners;
    std::map<int, EventListener> _eventListeners;
    std::map<int, EvaluationListener> _evaluationListeners;
    int _nextListenerId = 1;
};

}  // namespace engine
