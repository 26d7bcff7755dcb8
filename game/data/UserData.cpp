/*
 * Sets up a new player's unlock lists from the shop catalogue and keeps the tutorial status as a
 * plain number compared with the enum.
 */
#include "game/data/UserData.h"

#include <algorithm>
#include <utility>

#include "game/framework/Enum.h"

namespace Tromlet {
namespace {

std::vector<bool> StartingUnlocks(const UserData::Catalogue& catalogue, ItemType kind, int rows) {
    std::vector<bool> unlocks(static_cast<size_t>(std::max(rows, 0)), false);
    for (const UserData::Catalogue::Row& row : catalogue.Rows) {
        // Rows of another kind, or with an item number outside the list, are skipped. With rows =
        // 3, item 0 at price 0 and item 1 at price 5, the result is true, false, false.
        if (row.Kind != kind || row.Item < 0 || static_cast<size_t>(row.Item) >= unlocks.size()) continue;
        // If two rows share an item number, the later one decides.
        unlocks[static_cast<size_t>(row.Item)] = row.Price == 0;
    }
    return unlocks;
}

}  // namespace

UserData::UserData(std::string id, const Catalogue& catalogue)
    : UserId(std::move(id)),
      IsBallUnlock(StartingUnlocks(catalogue, ItemType::Ball, catalogue.BallRows)),
      isFieldUnlock(StartingUnlocks(catalogue, ItemType::Field, catalogue.FieldRows)),
      isTrailUnlock(StartingUnlocks(catalogue, ItemType::Trail, catalogue.TrailRows)) {}

void UserData::FinishTutorial() { TutorialStatus = static_cast<int32_t>(Enum::TutorialStatus::Done); }

bool UserData::HasDoneTutorial() const { return TutorialStatus == static_cast<int32_t>(Enum::TutorialStatus::Done); }

}  // namespace Tromlet
