/*
 * Wires a flat list of selectors into a grid by index arithmetic.
 */
#include "game/widgets/HelperSelector.h"

#include <stdexcept>
#include <string>

namespace Tromlet::Helper {

void SetSelectorBatch(const std::vector<engine::Ref<MenuSelector>>& selectors, int row) {
    if (row < 1)
        throw std::invalid_argument("SetSelectorBatch needs at least 1 selector a row, not " + std::to_string(row));
    const int n = static_cast<int>(selectors.size());
    for (int i = 0; i < n; ++i) {
        MenuSelector* selector = selectors[i].Get();
        // An empty slot still keeps its place in the grid.
        if (!selector) continue;
        // With 5 selectors and 3 to a row, index 2 gets no Right link since 3 % 3 is 0, while
        // index 4 links Left to 3 and Up to 1.
        if (i < n - 1 && (i + 1) % row != 0) selector->SetLink(Enum::SelectDirection::Right, selectors[i + 1].Get());
        if (i % row != 0) selector->SetLink(Enum::SelectDirection::Left, selectors[i - 1].Get());
        if (i + row < n) selector->SetLink(Enum::SelectDirection::Down, selectors[i + row].Get());
        if (i - row >= 0) selector->SetLink(Enum::SelectDirection::Up, selectors[i - row].Get());
    }
}

}  // namespace Tromlet::Helper
