#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/widgets/MenuSelector.h"

namespace Tromlet {

// Picks the selector that is selected when its screen or popup is shown on a TV.
class DefaultSelector : public engine::Component {
public:
    engine::Ref<MenuSelector> Default;
    std::vector<engine::Ref<MenuSelector>> Others;

    static constexpr float LOOK_AGAIN_DELAY = 0.1f;

    void SetDefault(MenuSelector* defaultSelector, std::vector<engine::Ref<MenuSelector>> others);

protected:
    void OnEnabled() override;

private:
    engine::Routine SelectRoutine();
};

}  // namespace Tromlet
