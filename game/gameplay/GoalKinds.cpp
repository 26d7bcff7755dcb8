/*
 * Sorts a goal into one of five kinds from three facts about the last kick, and maps each kind to
 * its dollars, popup text and report name.
 */
#include "game/gameplay/GoalKinds.h"

namespace Tromlet {

// A shot off the crossbar from 4 units is a LongCrossbarGoal and pays 35; from exactly 3.75 it is
// a CrossbarGoal and pays 15.
GoalKind ClassifyGoal(bool lastKickWasShot, bool crossbarTouched, float goalValue) {
    if (!lastKickWasShot) return GoalKind::DribbleGoal;
    bool isLong = goalValue > kLongGoalDistance;
    if (crossbarTouched) return isLong ? GoalKind::LongCrossbarGoal : GoalKind::CrossbarGoal;
    return isLong ? GoalKind::LongGoal : GoalKind::Goal;
}

GoalPay PayOf(GoalKind kind) {
    switch (kind) {
        case GoalKind::Goal: return {10, "+10"};
        case GoalKind::LongGoal: return {20, "+20"};
        case GoalKind::CrossbarGoal: return {15, "+15"};
        case GoalKind::LongCrossbarGoal: return {35, "+35"};
        case GoalKind::DribbleGoal: return {18, "+18"};
    }
    // Reached only by a value outside the enum, which pays nothing.
    return {0, "+0"};
}

const char* GoalKindName(GoalKind kind) {
    switch (kind) {
        case GoalKind::Goal: return "goal";
        case GoalKind::LongGoal: return "longGoal";
        case GoalKind::CrossbarGoal: return "crossbarGoal";
        case GoalKind::LongCrossbarGoal: return "longCrossbarGoal";
        case GoalKind::DribbleGoal: return "dribbleGoal";
    }
    return "goal";
}

}  // namespace Tromlet
