#include "game/scenes/GameTemplates.h"

#include <filesystem>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "game/scenes/ScenePictures.h"
#include "game/widgets/RotateInfinite.h"
#include "game/widgets/TweenScale.h"

namespace Tromlet {
namespace {

// Above every other canvas: the indicator covers popups too while a request or a change runs.
constexpr int kFrontOrder = 1000;
constexpr int kBackOrder = 900;

engine::UiImage& SpinningBall(engine::World& world, engine::SceneObject& parent, float size) {
    engine::SceneObject& ball = parent.GetScene().Create("Ball", &parent);
    auto& image = ball.Add<engine::UiImage>();
    image.sprite = ScenePicture(world, "LoadingBall");
    image.preserveAspect = true;
    image.raycastTarget = false;
    image.Rect().SetSizeDelta({size, size});
    auto& spin = ball.Add<RotateInfinite>();
    spin.Type = RotateInfinite::Direction::Z;
    spin.Speed = 240;
    return image;
}

void BuildLoadingFront(engine::World& world, engine::SceneObject& root) {
    root.Add<engine::Canvas>().SetSortOrder(kFrontOrder);
    // A dim cover that catches every touch while the game waits.
    engine::SceneObject& dim = root.GetScene().Create("Dim", &root);
    auto& cover = dim.Add<engine::UiImage>();
    cover.color = {0.02f, 0.05f, 0.03f, 0.65f};
    cover.Rect().Stretch();

    engine::UiImage& ball = SpinningBall(world, root, 180);
    // The game screen plays this pulse when it shows the indicator.
    auto& pulse = ball.Owner().Add<TweenScale>();
    pulse.From = {0.4f, 0.4f, 1};
    pulse.To = {1, 1, 1};
    pulse.Speed = 1.5f;
}

void BuildLoadingBack(engine::World& world, engine::SceneObject& root) {
    root.Add<engine::Canvas>().SetSortOrder(kBackOrder);
    // A small corner spinner that leaves the screen usable.
    engine::UiImage& ball = SpinningBall(world, root, 72);
    engine::LayoutRect& rect = ball.Rect();
    rect.SetAnchors({1, 0}, {1, 0});
    // Pivot at the ball's centre, so it turns in place, clear of the screen's corner.
    rect.SetAnchoredPosition({-68, 68});
}

void BuildLocalization(engine::World& world, engine::SceneObject& root) {
    auto& localization = root.Add<engine::Localization>();
    if (auto* loader = world.GetSystem<engine::AssetLoader>()) {
        localization.SetDirectory((std::filesystem::path(loader->Root()) / "text").string());
    }
}

}  // namespace

void RegisterGameTemplates(engine::World& world) {
    world.RegisterTemplate("LoadingFront", [&world](engine::SceneObject& root) { BuildLoadingFront(world, root); });
    world.RegisterTemplate("LoadingBack", [&world](engine::SceneObject& root) { BuildLoadingBack(world, root); });
    world.RegisterTemplate("Localization", [&world](engine::SceneObject& root) { BuildLocalization(world, root); });
}

}  // namespace Tromlet
