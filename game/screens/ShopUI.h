#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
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
    void ReportIfAllOwned(const std::vector<bool>& flags, const std::string& achievement);

    std::vector<ItemShopDataData> _item;
};

}  // namespace Tromlet
