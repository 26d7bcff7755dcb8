/*
 * Activates the target whose position equals the index and deactivates the others, skipping empty
 * references.
 */
#include "game/widgets/Carousel.h"

namespace Tromlet {

void Carousel::SetCarousel(int index) {
    _index = index;
    for (size_t k = 0; k < Targets.size(); ++k)
        if (Targets[k]) Targets[k]->SetActive(static_cast<int>(k) == index);
}

}  // namespace Tromlet
