#include "game/widgets/DefaultSelector.h"

#include "game/widgets/TvScreen.h"

namespace Tromlet {

void DefaultSelector::SetDefault(MenuSelector* defaultSelector, std::vector<engine::Ref<MenuSelector>> others) {
    Default = defaultSelector;
    Others = std::move(others);
}

void DefaultSelector::OnEnabled() { StartRoutine(SelectRoutine(), "DefaultSelector.Select"); }

// The game screen finds out whether it runs on a TV while it starts, so wait for it. The first
// look comes a frame late: a builder enables the component while adding it, before it sets Default.
engine::Routine DefaultSelector::SelectRoutine() {
    co_await engine::NextFrame();
    while (!HasGameScreen()) co_await engine::Seconds(LOOK_AGAIN_DELAY);
    while (!IsGameScreenInitialized()) co_await engine::Seconds(LOOK_AGAIN_DELAY);
    if (!IsAndroidTvScreen()) co_return;
    if (Default) Default->SetSelect(true, true);
    for (auto& other : Others)
        if (other) other->SetSelect(false, true);
}

}  // namespace Tromlet
