/*
 * Runs a state machine that plays one clip at a time and moves between states as parameters and
 * playing time allow. Once a frame OnAfterFrame picks the clock and calls Evaluate, which takes a
 * ready transition, advances the playhead and passes the clip events and ends to Dispatch. Every
 * change of state goes through Enter, whose entry count lets a running dispatch notice that a
 * listener changed the state. States must be added before the transitions that name them.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// --- building ----------------------------------------------------------------------------------

AnimatorState& Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    if (_states.count(name)) throw std::invalid_argument("animator state '" + name + "' is added twice");
    if (!clip) throw std::invalid_argument("animator state '" + name + "' has no clip");
    if (!std::isfinite(speed) || speed < 0)
        throw std::invalid_argument("animator state '" + name + "' has a speed of " + std::to_string(speed));
    // The name is moved into the state on the next line, so the map key needs its own copy.
    std::string key = name;
    // A std::map does not move its elements when it grows, so _current and the returned reference
    // stay valid as more states are added.
    AnimatorState& state = _states[key] = AnimatorState{std::move(name), std::move(clip), speed};
    if (!_current) {
        _defaultState = key;
        Enter(state);
    }
    return state;
}

void Animator::SetDefaultState(const std::string& name) {
    const AnimatorState* state = FindState(name);
    if (!state) throw std::invalid_argument("animator has no state '" + name + "' to start in");
    _defaultState = name;
    // Once an evaluation has run, the current state keeps playing and just the stored default
    // changes.
    if (!_evaluated) Enter(*state);
}

AnimatorTransition& Animator::AddTransition(const std::string& from, const std::string& to) {
    if (!FindState(from)) throw std::invalid_argument("transition from unknown state '" + from + "'");
    if (!FindState(to)) throw std::invalid_argument("transition to unknown state '" + to + "'");
    // Adding at the end of a deque leaves references to its elements valid, so a caller may go on
    // setting up an earlier transition after adding others.
    return _transitions.emplace_back(_parameters, from, to, false);
}

AnimatorTransition& Animator::AddAnyStateTransition(const std::string& to) {
    if (!FindState(to)) throw std::invalid_argument("transition to unknown state '" + to + "'");
    // The source name stays empty; ReadyTransition tests the any-state flag before it compares
    // source names.
    return _transitions.emplace_back(_parameters, std::string(), to, true);
}

void Animator::AddInteger(std::string name, int initial) {
    _parameters.Declare(std::move(name), ParameterKind::Integer, initial);
}

void Animator::AddBool(std::string name, bool initial) {
    _parameters.Declare(std::move(name), ParameterKind::Bool, initial ? 1 : 0);
}

void Animator::AddTrigger(std::string name) { _parameters.Declare(std::move(name), ParameterKind::Trigger); }

// --- parameters --------------------------------------------------------------------------------

void Animator::Complain(const std::string& message) const {
    Log::Warning("Animator on '" + Owner().Path() + "': " + message);
}

// Returns null after logging when no parameter has this name and kind. The setters then change
// nothing and the getters fall back to 0 or false.
int* Animator::Parameter(const std::string& name, ParameterKind kind, const char* call) {
    int* value = _parameters.Find(name, kind);
    if (!value) Complain(std::string(call) + ": no " + ParameterKindName(kind) + " parameter '" + name + "'");
    return value;
}

const int* Animator::Parameter(const std::string& name, ParameterKind kind, const char* call) const {
    const int* value = _parameters.Find(name, kind);
    if (!value) Complain(std::string(call) + ": no " + ParameterKindName(kind) + " parameter '" + name + "'");
    return value;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (int* slot = Parameter(name, ParameterKind::Integer, "SetInteger")) *slot = value;
}

int Animator::GetInteger(const std::string& name) const {
    const int* slot = Parameter(name, ParameterKind::Integer, "GetInteger");
    return slot ? *slot : 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int* slot = Parameter(name, ParameterKind::Bool, "SetBool")) *slot = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
    const int* slot = Parameter(name, ParameterKind::Bool, "GetBool");
    return slot && *slot != 0;
}

void Animator::SetTrigger(const std::string& name) {
    if (int* slot = Parameter(name, ParameterKind::Trigger, "SetTrigger")) *slot = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int* slot = Parameter(name, ParameterKind::Trigger, "ResetTrigger")) *slot = 0;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const int* slot = Parameter(name, ParameterKind::Trigger, "IsTriggerSet");
    return slot && *slot != 0;
}

// --- playing -----------------------------------------------------------------------------------

const AnimatorState* Animator::FindState(const std::string& name) const {
    auto it = _states.find(name);
    return it == _states.end() ? nullptr : &it->second;
}

void Animator::Play(const std::string& stateName) {
    const AnimatorState* state = FindState(stateName);
    if (!state) {
        Complain("Play: no state '" + stateName + "'");
        return;
    }
    Enter(*state);
}

// Entering the current state again restarts its clip and still counts as an entry. No listener is
// told here; the pose follows with the next Step.
void Animator::Enter(const AnimatorState& state) {
    _current = &state;
    ++_entries;
    // The clip decides whether the state loops; the transitions decide when it is left.
    _playhead.Start(state.clip, Owner(), state.clip->Loop() ? 0 : 1);
}

const std::string& Animator::CurrentStateName() const {
    // The function returns a reference, so the empty name must outlive the call.
    static const std::string none;
    return _current ? _current->name : none;
}

float Animator::ClipLength() const { return _current ? _current->clip->Length() : 0.0f; }

float Animator::NormalizedTime() const {
    if (!_current) return 0;
    float length = ClipLength();
    // Avoids dividing by zero for a clip without length. Otherwise 3 s played of a 2 s clip gives
    // 1.5: one loop done and half of the next.
    if (length <= 0) return _playhead.Finished() ? 1.0f : 0.0f;
    return static_cast<float>(_playhead.Played() / length);
}

void Animator::OnAfterFrame() {
    const Time& time = GetWorld().GetTime();
    Evaluate(_timeMode == AnimationTimeMode::Scaled ? time.DeltaTime() : time.UnscaledDeltaTime());
}

// The first check considers all transitions, the second just those with an exit time, which this
// step may have reached; a transition without one waits for the next frame. Parameters changed by
// a listener during the step already count in the second check.
void Animator::Evaluate(float seconds) {
    if (!_current) return;
    _evaluated = true;
    bool took = Take(ReadyTransition(false));
    // The speed is read after the first Take, so a state entered this frame advances at its own
    // speed: 0.02 s at speed 2 moves its clip by 0.04 s.
    Step(seconds * _current->speed);
    if (Take(ReadyTransition(true))) {
        took = true;
        // Writes the first pose of the new state in this frame without advancing it.
        Step(0);
    }
    // Looping over a copy keeps the iteration valid when a listener adds or removes others. The
    // lookup by id skips those removed meanwhile, and those added wait for the next evaluation.
    auto listeners = _evaluationListeners;
    for (auto& [id, listener] : listeners)
        if (_evaluationListeners.count(id)) listener(took);
}

void Animator::Step(float seconds) { Dispatch(_playhead.Advance(seconds)); }

// Returns the first ready transition, or null. An exit time counts in clip lengths: 0.5 on a 2 s
// clip is reached after 1 s played, and stays reached on later loops because the normalized time
// keeps growing.
const AnimatorTransition* Animator::ReadyTransition(bool exitTimeOnly) const {
    auto ready = [&](const AnimatorTransition& t) {
        if (exitTimeOnly && !t.HasExitTime()) return false;
        if (t.HasExitTime() && NormalizedTime() < t.ExitTime()) return false;
        return t.ConditionsHold(_parameters);
    };
    // Without the test against the current state, an any-state transition whose conditions stay
    // true would restart its own target every frame.
    for (const AnimatorTransition& t : _transitions)
        if (t.FromAnyState() && (t.Reenters() || t.To() != _current->name) && ready(t)) return &t;
    for (const AnimatorTransition& t : _transitions)
        if (!t.FromAnyState() && t.From() == _current->name && ready(t)) return &t;
    return nullptr;
}

bool Animator::Take(const AnimatorTransition* transition) {
    if (!transition) return false;
    transition->ConsumeTriggers(_parameters);
    // The lookup cannot fail: transitions are accepted only for known states, and states are not
    // removed.
    Enter(*FindState(transition->To()));
    return true;
}

void Animator::Dispatch(const std::vector<ClipCrossing>& crossings) {
    // Both are noted before any listener runs, since a listener may call Play. Clip-end listeners
    // thus get the name of the state whose clip ended, even if an earlier listener has left it.
    const unsigned entry = _entries;
    const std::string state = _current->name;
    for (const ClipCrossing& crossing : crossings) {
        // Copies: a listener may add or remove listeners while it runs.
        if (crossing.kind == ClipCrossing::Kind::Event) {
            auto listeners = _eventListeners;
            for (auto& [id, listener] : listeners)
                if (_eventListeners.count(id)) listener(crossing.event);
        } else {
            auto listeners = _clipEndListeners;
            for (auto& [id, listener] : listeners)
                if (_clipEndListeners.count(id)) listener(state);
        }
        // Checked after each crossing, so the remaining listeners of the same crossing are still
        // told; later crossings belong to the state that was left and are dropped.
        if (entry != _entries) return;  // a listener moved the animator to another state
    }
}

int Animator::AddClipEndListener(ClipEndListener listener) {
    int id = _nextListenerId++;
    _clipEndListeners.emplace(id, std::move(listener));
    return id;
}

int Animator::AddEventListener(EventListener listener) {
    int id = _nextListenerId++;
    _eventListeners.emplace(id, std::move(listener));
    return id;
}

int Animator::AddEvaluationListener(EvaluationListener listener) {
    int id = _nextListenerId++;
    _evaluationListeners.emplace(id, std::move(listener));
    return id;
}

// The three kinds of listener draw their ids from one counter, so an id is found in at most one
// map and the other erases do nothing. An unknown id is ignored.
void Animator::RemoveListener(int id) {
    _clipEndListeners.erase(id);
    _eventListeners.erase(id);
    _evaluationListeners.erase(id);
}

}  // namespace engine
