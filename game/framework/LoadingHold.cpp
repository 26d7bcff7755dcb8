/*
 * Keeps the set of holds in a component on the indicator itself, added at the first Set. Set
 * changes that set, shows the indicator or hides it by whether the set is empty, then lets
 * PlaceSpinner choose the spinner's place and size.
 */
#include "game/framework/LoadingHold.h"

#include "engine/ui/LayoutRect.h"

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
    indicator->SetActive(!holds->_holds.empty());
    holds->PlaceSpinner();
}

void LoadingHold::PlaceSpinner() {
    // The Component:: prefix is needed because the enum Owner hides the inherited method of that
    // name.
    engine::SceneObject* ball = Component::Owner().Find("Ball");
    engine::LayoutRect* rect = ball ? ball->Get<engine::LayoutRect>() : nullptr;
    if (!rect) return;
    bool low = _holds.size() == 1 && _holds.count(Owner::Ads) == 1;
    engine::Vec2 anchor = low ? engine::Vec2{0.5f, 0} : engine::Vec2{0.5f, 0.5f};
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(low ? engine::Vec2{0, kLowSpinnerY} : engine::Vec2{});
    // Must come before SetSizeDelta, or the small size would be remembered as the full one.
    if (!_fullSize) _fullSize = rect->SizeDelta();
    rect->SetSizeDelta(low ? engine::Vec2{kLowSpinnerSize, kLowSpinnerSize} : *_fullSize);
}

bool LoadingHold::IsHeld(const engine::SceneObject* indicator, Owner owner) {
    const LoadingHold* holds = indicator ? indicator->Get<LoadingHold>() : nullptr;
    return holds && holds->_holds.count(owner) > 0;
}

}  // namespace Tromlet
