/*
 * Switches paired objects on and off, singly or as a row filled up to a count.
 */
#include "game/widgets/ToggleObject.h"

namespace Tromlet {

void ToggleObject::SetActive(bool isActive) {
    if (ActiveObject) ActiveObject->SetActive(isActive);
    if (DisabledObject) DisabledObject->SetActive(!isActive);
}

void ToggleList::SetActiveToggle(int count) {
    // A count of 2 turns on toggles 0 and 1; zero or less turns all off.
    for (size_t k = 0; k < Toggles.size(); ++k)
        if (Toggles[k]) Toggles[k]->SetActive(static_cast<int>(k) < count);
}

void ToggleList::SetActiveObject(bool isActive) {
    for (auto& toggle : Toggles)
        if (toggle) toggle->Owner().SetActive(isActive);
}

}  // namespace Tromlet
