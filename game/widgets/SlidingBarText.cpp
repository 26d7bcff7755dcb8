/*
 * Writes one amount to a label and a fill image, either of which may be unset.
 */
#include "game/widgets/SlidingBarText.h"

#include <string>

namespace Tromlet {

void SlidingBarText::Set(int amount, int maxAmount) {
    if (Text) Text->SetText(std::to_string(amount) + "/" + std::to_string(maxAmount));
    // The casts avoid integer division: 3 of 4 fills 0.75.
    if (Image) Image->SetFillAmount(maxAmount == 0 ? 0.0f : static_cast<float>(amount) / static_cast<float>(maxAmount));
}

}  // namespace Tromlet
