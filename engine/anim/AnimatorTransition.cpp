/*
 * Builds the condition list of one transition and tests it against a parameter set. The When...
 * calls check the parameter through Require, append a condition and return the transition, so
 * calls can be chained. ConditionsHold only reads values, while ConsumeTriggers resets the tested
 * triggers as a separate step, so testing a transition that is not taken uses nothing up. Exit
 * time and re-entry are only recorded here; ConditionsHold looks at neither.
 */
#include "engine/anim/AnimatorTransition.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

bool Passes(IntTest test, int actual, int wanted) {
    switch (test) {
        case IntTest::Equals: return actual == wanted;
        case IntTest::NotEqual: return actual != wanted;
        case IntTest::Greater: return actual > wanted;
        case IntTest::Less: return actual < wanted;
    }
    return false;
}

ParameterKind KindTested(AnimatorCondition::Kind kind) {
    switch (kind) {
        case AnimatorCondition::Kind::Int: return ParameterKind::Integer;
        case AnimatorCondition::Kind::BoolIs: return ParameterKind::Bool;
        case AnimatorCondition::Kind::Trigger: return ParameterKind::Trigger;
    }
    return ParameterKind::Integer;
}

}  // namespace

AnimatorTransition::AnimatorTransition(const AnimatorParameters& parameters, std::string from, std::string to,
                                       bool fromAnyState)
    : _parameters(&parameters), _from(std::move(from)), _to(std::move(to)), _fromAnyState(fromAnyState) {}

// Looks in the set given to the constructor, which is held by pointer: it must still exist during
// the When... calls, and the parameter must be declared before them.
void AnimatorTransition::Require(const std::string& parameter, ParameterKind kind) const {
    if (!_parameters->Find(parameter, kind))
        throw std::invalid_argument("transition " + (_fromAnyState ? std::string("(any state)") : _from) + " -> " +
                                    _to + ": no " + ParameterKindName(kind) + " parameter '" + parameter + "'");
}

AnimatorTransition& AnimatorTransition::WhenInt(const std::string& parameter, IntTest test, int value) {
    Require(parameter, ParameterKind::Integer);
    _conditions.push_back({AnimatorCondition::Kind::Int, parameter, test, value});
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenBool(const std::string& parameter, bool value) {
    Require(parameter, ParameterKind::Bool);
    // Stored as an integer equality so that Passes handles every kind: a wanted false becomes
    // "equals 0".
    _conditions.push_back({AnimatorCondition::Kind::BoolIs, parameter, IntTest::Equals, value ? 1 : 0});
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenTrigger(const std::string& parameter) {
    Require(parameter, ParameterKind::Trigger);
    _conditions.push_back({AnimatorCondition::Kind::Trigger, parameter, IntTest::Equals, 1});
    return *this;
}

AnimatorTransition& AnimatorTransition::AfterExitTime(float normalizedTime) {
    // NaN < 0 is false, so the sign test alone would let NaN through. Zero and values above 1 are
    // accepted.
    if (!std::isfinite(normalizedTime) || normalizedTime < 0)
        throw std::invalid_argument("transition " + _from + " -> " + _to + ": exit time " +
                                    std::to_string(normalizedTime));
    _hasExitTime = true;
    _exitTime = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::AllowReenter(bool allow) {
    _reenter = allow;
    return *this;
}

bool AnimatorTransition::ConditionsHold(const AnimatorParameters& parameters) const {
    for (const AnimatorCondition& c : _conditions) {
        // Reads the set passed in, not _parameters. A name missing there fails the whole
        // transition, while an empty condition list holds.
        const int* value = parameters.Find(c.parameter, KindTested(c.kind));
        if (!value || !Passes(c.test, *value, c.value)) return false;
    }
    return true;
}

void AnimatorTransition::ConsumeTriggers(AnimatorParameters& parameters) const {
    for (const AnimatorCondition& c : _conditions)
        if (c.kind == AnimatorCondition::Kind::Trigger)
            if (int* value = parameters.Find(c.parameter, ParameterKind::Trigger)) *value = 0;
}

}  // namespace engine
