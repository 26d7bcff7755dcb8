/*
 * Keeps a list of toggles and switches the others off when one turns on. Toggle adds and removes
 * itself and calls TurnedOn from Apply; switching the others off does not lead back into TurnedOn,
 * since Apply calls it only for turning on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : _toggles)
        if (t) out.push_back(t.Get());
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    auto all = Toggles();
    return std::any_of(all.begin(), all.end(), [](Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
    bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->SetIsOn(false);
    allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle& toggle) { _toggles.push_back(&toggle); }

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also clears out references that have gone empty.
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& on) {
    for (Toggle* t : Toggles())
        if (t != &on) t->SetIsOn(false);
}

}  // namespace engine
