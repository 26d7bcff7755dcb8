#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/widgets/MenuSelector.h"

namespace Tromlet::Helper {

// Links the selectors as a grid filled row by row, `row` to a row: neighbours left, right, up
// and down, with no wrap-around at the edges. Links are only set, never cleared. Throws
// std::invalid_argument for a row below 1.
void SetSelectorBatch(const std::vector<engine::Ref<MenuSelector>>& selectors, int row);

}  // namespace Tromlet::Helper
