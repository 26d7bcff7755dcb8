#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// At most one of its toggles is on; unless allowSwitchOff, the one that is on cannot be clicked off.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> Toggles() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Turns the others off (telling their listeners) after `on` was switched on.
    void TurnedOn(Toggle& on);
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
