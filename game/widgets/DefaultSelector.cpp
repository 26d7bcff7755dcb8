#include "game/widgets/DefaultSelector.h"

#include "game/widgets/TvScreen.h"

namespace Tromlet {

void DefaultSelector::SetDefault(MenuSelector* defaultSelector, std::vector<engine::Ref<MenuSelector>> others) {
    Default = defaultSelector;
    Others = std::move(others);
}

void DefaultSelector::OnEnabled() { StartRoutine(SelectRoutine(), "DefaultSelector.Select"); }

// The game screen finds out whether it runs on a TV while it starts, so wait for it; once it has,
// the selection is made on the frame the component is enabled.
engine::Routine DefaultSelector::SelectRoutine() {
    while (!HasGameScreen()) co_await engine::Seconds(LOOK_AGAIN_DELAY);
    while (!IsGameScreenInitialized()) co_await engine::Seconds(LOOK_AGAIN_DELAY);
    if (!IsAndroidTvScreen()) co_return;
    if (Default) Default->SetSelect(true, true);
    for (auto& other : Others)
        if (other) other->SetSelect(false, true);
}

}  // namespace Tromlet
