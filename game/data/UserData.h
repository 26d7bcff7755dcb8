#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "game/data/ItemShopData.h"

namespace Tromlet {

// The player's progress: tutorial state, money, statistics, unlocked and selected shop items. The
// member names are the save format's keys.
class UserData {
public:
    // What a new player's record takes from the shop catalogue: the number of rows of each kind,
    // and every row's kind, item number and price.
    struct Catalogue {
        struct Row {
            ItemType Kind = ItemType::Ball;
            int32_t Item = 0;
            int32_t Price = 0;
        };
        int BallRows = 0;
        int FieldRows = 0;
        int TrailRows = 0;
        std::vector<Row> Rows;
    };

    // An empty record, to be filled by reading a stored one.
    UserData() = default;
    // A new player. Entry n of each unlock array starts unlocked when the row of that kind whose
    // item number is n is free, which is how the shop reads the entry.
    UserData(std::string id, const Catalogue& catalogue);

    std::string UserId;
    int32_t TutorialStatus = 0;
    int64_t LastPlaySeconds = 0;
    int32_t TromletCoin = 0;
    int32_t PlayTime = 0;
    int32_t TotalDollar = 0;
    int32_t LeaderboardGoal = 0;
    int32_t goal = 0;
    int32_t longGoal = 0;
    int32_t crossbarGoal = 0;
    int32_t longCrossbarGoal = 0;
    int32_t dribbleGoal = 0;
    int32_t TotalGoalScored = 0;
    int32_t Dribble = 0;
    int32_t HitGoalGate = 0;
    std::vector<bool> IsBallUnlock;
    std::vector<bool> isFieldUnlock;
    std::vector<bool> isTrailUnlock;
    int32_t CurrentField = 0;
    int32_t CurrentTrail = 0;
    int32_t CurrentBall = 0;

    void FinishTutorial();
    // Only status 1 counts; not stored.
    bool HasDoneTutorial() const;

    bool operator==(const UserData&) const = default;
};

KV_JSON_RECORD(UserData, UserId, TutorialStatus, LastPlaySeconds, TromletCoin, PlayTime, TotalDollar, LeaderboardGoal,
               goal, longGoal, crossbarGoal, longCrossbarGoal, dribbleGoal, TotalGoalScored, Dribble, HitGoalGate,
               IsBallUnlock, isFieldUnlock, isTrailUnlock, CurrentField, CurrentTrail, CurrentBall)

}  // namespace Tromlet
