#include "game/screens/ShopUI.h"

#include "game/data/UserData.h"
#include "game/gameplay/RoundCalls.h"

namespace Tromlet {

namespace {
// An equipped id the lists do not have (an old save, a shorter catalogue) shows item 0.
template <class List>
size_t Item(const List& list, int id) {
    return id >= 0 && static_cast<size_t>(id) < list.size() ? static_cast<size_t>(id) : 0;
}
}  // namespace

void ShopUI::init() { ApplyEquipped(); }

void ShopUI::TrailSkinUsed() {
    UserData* user = Round::Player();
    int current = user ? user->CurrentTrail : 0;
    size_t shown = Item(CurrTrailSkin, current);
    for (size_t k = 0; k < CurrTrailSkin.size(); ++k)
        if (CurrTrailSkin[k]) CurrTrailSkin[k]->SetActive(k == shown);
}

void ShopUI::ApplyEquipped() {
    TrailSkinUsed();
    UserData* user = Round::Player();
    if (!FieldUsed.empty()) {
        const engine::Sprite& field = FieldUsed[Item(FieldUsed, user ? user->CurrentField : 0)];
        if (FieldShopBackground) FieldShopBackground->sprite = field;
        for (auto& render : CurrentFieldRender)
            if (render) render->sprite = field;
    }
    if (CurrentBallRender && !BallSkin.empty())
        CurrentBallRender->material = BallSkin[Item(BallSkin, user ? user->CurrentBall : 0)];
}

}  // namespace Tromlet
