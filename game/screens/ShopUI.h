#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/anim/SkeletalPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/data/ItemShopData.h"

namespace Tromlet {

class HomeUI;
class UserData;

// The shop: Ball, Field and Trail tabs paging through the catalogue rows of their kind, with a
// preview of the selected item; locked items are bought with dollars or unlocked by a play
// objective, owned ones equipped. It also applies the equipped looks to the game's ball, pitch
// and trail, which the home screen asks for at every switch between home and play.
//
// The catalogue's order is fixed: rows 0-7 balls (5-7 the objective balls), 8-9 pitches,
// 10-14 trails.
class ShopUI : public engine::Component {
public:
    // Tab captions, White when active, Grey otherwise; tab images ShopMenuOn and ShopMenuOff.
    engine::Ref<engine::Label> BallText, FieldText, TrailText;
    engine::Ref<engine::Button> BallButton, FieldButton, TrailButton;
    engine::Sprite ShopMenuOn, ShopMenuOff;
    engine::Color White = engine::Color::White();
    engine::Color Grey = engine::Color{0.55f, 0.58f, 0.66f, 1};
    engine::Ref<engine::Button> NextButton, PrevButton, HomeButton;
    engine::Ref<engine::Button> UnlockButton, EquipButton;
    // Shown instead of the two buttons for the equipped item.
    engine::Ref<engine::SceneObject> EquipedButton;
    engine::Ref<engine::Label> Price;
    engine::Ref<engine::SceneObject> DollarUI;
    engine::Ref<engine::Label> Unlock;
    engine::Ref<engine::Label> Quest;
    engine::Ref<engine::Label> PointToUnlock;
    engine::Ref<engine::Label> Salary;
    // The selected item's name over its card.
    engine::Ref<engine::Label> ItemNameText;
    // Under the price of an item the player cannot afford yet: how many dollars it lacks.
    engine::Ref<engine::Label> Missing;
    // The price's colours: affordable, and not yet.
    engine::Color PriceColor = engine::Color::FromBytes(255, 196, 46);
    engine::Color TooDearColor = engine::Color::FromBytes(255, 138, 128);
    // The unlock button's caption and padlock; a finished quest reads "CLAIM" without the padlock.
    engine::Ref<engine::Label> UnlockCaption;
    engine::Ref<engine::SceneObject> UnlockLock;
    // The short burst over the card after a purchase.
    engine::Ref<engine::SkeletalPlayer> Celebration;
    // Previews: the ball, the pitch and the trails, by tab.
    engine::Ref<engine::SceneObject> BallInShop;
    engine::Ref<engine::MeshRenderer> BallRender;
    engine::Ref<engine::SpriteRenderer> FieldRender;
    engine::Ref<engine::SceneObject> TrailItem;
    std::vector<engine::Ref<engine::SceneObject>> TrailSkin;
    // Ball skins, pitch designs and the game ball's trails, each by item id.
    std::vector<engine::Material> BallSkin;
    std::vector<engine::Sprite> FieldUsed;
    engine::Ref<engine::MeshRenderer> CurrentBallRender;
    std::array<engine::Ref<engine::SpriteRenderer>, 6> CurrentFieldRender;
    engine::Ref<engine::SpriteRenderer> FieldShopBackground;
    std::vector<engine::Ref<engine::SceneObject>> CurrTrailSkin;
    engine::Ref<HomeUI> homeUI;

    bool IsBallButtonClicked = false;
    bool IsFieldButtonClicked = false;
    bool IsTrailButtonClicked = false;
    int BallSelection = 1;
    int FieldSelection = 8;
    int TrailSelection = 10;

    // Takes the catalogue rows (the game screen, after login) and mends a record that does not
    // fit them, so the next save stores it whole. Without a loaded catalogue nothing is mended.
    void init();
    const std::vector<ItemShopDataData>& Items() const { return _item; }

    // Every tab's selection on the item the player has equipped, so the shop opens on it.
    void SelectEquipped();

    void BallButtonClicked();
    void FieldButtonClicked();
    void TrailButtonClicked();
    void NextButtonClicked();
    void PrevButtonClicked();
    void UnlockButtonClicked();
    void EquipButtonClicked();
    void HomeButtonClicked();

    void BallButtonIsTrue();
    void FieldButtonIsTrue();
    void TrailButtonIsTrue();
    void BallShop();
    void FieldShop();
    void TrailShop();
    void RenderItem();
    void TrailSkinChoice();
    void PrevNextButton();
    // Shows the equipped trail on the game ball.
    void TrailSkinUsed();
    // The equipped ball, pitch and trail applied to the game (the home screen's last step).
    void ApplyEquipped();

    // A record's unlock arrays grown to the catalogue (missing entries locked) and equipped ids
    // out of range set to the first item; a kind with no rows in items is left alone.
    static void FitRecord(UserData& user, const std::vector<ItemShopDataData>& items);

    // The item's name as the shop shows it ("Ocean ball").
    static std::string ItemName(const ItemShopDataData& row);
    // The cheapest item bought with dollars that the player does not own yet, or none.
    static const ItemShopDataData* NextToBuy(const UserData& user, const std::vector<ItemShopDataData>& items);
    // The next item and what it lacks, as a line for the result screen; empty when all are owned.
    static std::string NextToBuyLine(const UserData& user, const std::vector<ItemShopDataData>& items);

protected:
    void OnFirstFrame() override;

private:
    enum class Tab { None, Ball, Field, Trail };
    Tab Active() const;
    void SwitchTab(Tab tab);
    void Refresh(Tab tab);
    void ShopOf(Tab tab);
    const ItemShopDataData* Row(int index) const;
    int& Selection(Tab tab);
    void ShowEquipped();
    void ShowName(Tab tab);
    void ReportIfAllOwned(const std::vector<bool>& flags, const std::string& achievement);

    std::vector<ItemShopDataData> _item;
};

}  // namespace Tromlet
