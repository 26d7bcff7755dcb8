/*
 * Records who needs a shared indicator in a set kept on the indicator itself, and derives its
 * visibility from that set.
 */
#include "game/framework/LoadingHold.h"

namespace Tromlet {

void LoadingHold::Set(engine::SceneObject* indicator, Owner owner, bool held) {
    if (!indicator) return;
    LoadingHold* holds = indicator->Get<LoadingHold>();
    if (!holds) holds = &indicator->Add<LoadingHold>();
    if (held) {
        holds->_holds.insert(owner);
    } else {
        holds->_holds.erase(owner);
    }
    // With Login and Ads both up, releasing Login leaves one hold and the indicator stays on.
    indicator->SetActive(!holds->_holds.empty());
}

bool LoadingHold::IsHeld(const engine::SceneObject* indicator, Owner owner) {
    const LoadingHold* holds = indicator ? indicator->Get<LoadingHold>() : nullptr;
    return holds && holds->_holds.count(owner) > 0;
}

}  // namespace Tromlet
