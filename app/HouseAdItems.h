#pragma once
#include <string>
#include <vector>

#include "engine/platform/HouseAds.h"

namespace kickvane {

// The shop's priced items, for the house advertisement to show in turn: from the shop table
// (data/ItemShopData.json under the asset root). A table that cannot be read gives none, logged.
std::vector<engine::HouseAdItem> HouseAdItemsFromShop(const std::string& assetRoot);

}  // namespace kickvane
