#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Tromlet {

// The shop's hold on the game's looks: the skins it applies to the ball, the pitch and the
// trail. The shop screen itself (tabs, paging, buying, equipping) comes with its own screen.
class ShopUI : public engine::Component {
public:
    // Ball skins, pitch designs and the game ball's trails, each by item id.
    std::vector<engine::Material> BallSkin;
    std::vector<engine::Sprite> FieldUsed;
    std::vector<engine::Ref<engine::SceneObject>> CurrTrailSkin;
    engine::Ref<engine::MeshRenderer> CurrentBallRender;
    std::array<engine::Ref<engine::SpriteRenderer>, 6> CurrentFieldRender;
    engine::Ref<engine::SpriteRenderer> FieldShopBackground;

    // Called by the game screen after login.
    void init();
    // Shows the equipped trail on the game ball.
    void TrailSkinUsed();
    // The equipped ball, pitch and trail applied to the game (the home screen's last step).
    void ApplyEquipped();
};

}  // namespace Tromlet
