#include "game/data/UserData.h"

#include <algorithm>
#include <utility>

#include "game/framework/Enum.h"

namespace Tromlet {
namespace {

std::vector<bool> StartingUnlocks(int rows, const std::vector<int>& prices) {
    std::vector<bool> unlocks(static_cast<size_t>(std::max(rows, 0)), false);
    for (size_t n = 0; n < unlocks.size() && n < prices.size(); ++n) unlocks[n] = prices[n] == 0;
    return unlocks;
}

}  // namespace

UserData::UserData(std::string id, const Catalogue& catalogue)
    : UserId(std::move(id)),
      IsBallUnlock(StartingUnlocks(catalogue.BallRows, catalogue.Prices)),
      isFieldUnlock(StartingUnlocks(catalogue.FieldRows, catalogue.Prices)),
      isTrailUnlock(StartingUnlocks(catalogue.TrailRows, catalogue.Prices)) {}

void UserData::FinishTutorial() { TutorialStatus = static_cast<int32_t>(Enum::TutorialStatus::Done); }

bool UserData::HasDoneTutorial() const { return TutorialStatus == static_cast<int32_t>(Enum::TutorialStatus::Done); }

}  // namespace Tromlet
