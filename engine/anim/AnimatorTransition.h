#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimatorParameters.h"

namespace engine {

enum class IntTest { Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
    enum class Kind { Int, BoolIs, Trigger };
    Kind kind = Kind::Int;
    std::string parameter;
    IntTest test = IntTest::Equals;  // for Kind::Int
    int value = 0;                   // compared integer, or the wanted boolean as 0/1
};

// A move from one state (or from any state) to another, taken when all its conditions hold and,
// with an exit time, once the state has played that far (in clip lengths: 1 is the clip's end).
// The When... calls check the parameter against the animator's declared parameters and throw
// std::invalid_argument for an unknown name or a parameter of another kind.
class AnimatorTransition {
public:
    AnimatorTransition(const AnimatorParameters& parameters, std::string from, std::string to, bool fromAnyState);

    AnimatorTransition& WhenInt(const std::string& parameter, IntTest test, int value);
    AnimatorTransition& WhenBool(const std::string& parameter, bool value);
    AnimatorTransition& WhenTrigger(const std::string& parameter);
    AnimatorTransition& AfterExitTime(float normalizedTime = 1.0f);
    // A transition from any state is not taken while its destination already plays, unless allowed
    // here (then it restarts the destination each time it holds).
    AnimatorTransition& AllowReenter(bool allow = true);

    const std::string& From() const { return _from; }
    const std::string& To() const { return _to; }
    bool FromAnyState() const { return _fromAnyState; }
    bool HasExitTime() const { return _hasExitTime; }
    float ExitTime() const { return _exitTime; }
    bool Reenters() const { return _reenter; }
    const std::vector<AnimatorCondition>& Conditions() const { return _conditions; }

    bool ConditionsHold(const AnimatorParameters& parameters) const;
    // Clears the triggers this transition tests: taking it uses them up.
    void ConsumeTriggers(AnimatorParameters& parameters) const;

private:
    void Require(const std::string& parameter, ParameterKind kind) const;

    const AnimatorParameters* _parameters;
    std::string _from;
    std::string _to;
    bool _fromAnyState;
    bool _hasExitTime = false;
    float _exitTime = 1.0f;
    bool _reenter = false;
    std::vector<AnimatorCondition> _conditions;
};

}  // namespace engine
