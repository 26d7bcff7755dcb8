#pragma once
#include <array>
#include <string>

namespace Tromlet {

// The five kinds of goal, in the order of the banners that celebrate them.
enum class GoalKind { Goal = 0, LongGoal = 1, CrossbarGoal = 2, LongCrossbarGoal = 3, DribbleGoal = 4 };

// A goal from farther than this (z from the kick to the goal line) is long; exactly this is short.
constexpr float kLongGoalDistance = 3.75f;

struct GoalPay {
    int dollars;
    const char* popupText;
};

// The first matching row: a dribble goal whatever else; then shot, crossbar and distance.
GoalKind ClassifyGoal(bool lastKickWasShot, bool crossbarTouched, float goalValue);
GoalPay PayOf(GoalKind kind);
// The record's counter name of the kind ("goal", "longGoal", ...), for the autoplay report.
const char* GoalKindName(GoalKind kind);

}  // namespace Tromlet
