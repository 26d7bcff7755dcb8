#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "game/framework/IapApplicationQuitTempFix.h"
#include "game/framework/SplashScreen.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ScenePictures.h"

namespace Tromlet {
namespace {

engine::UiImage& SplashImage(engine::Scene& scene, engine::SceneObject& canvas, const char* name, const char* address) {
    engine::SceneObject& object = scene.Create(name, &canvas);
    auto& image = object.Add<engine::UiImage>();
    image.sprite = ScenePicture(scene.GetWorld(), address);
    image.color.a = 0;
    return image;
}

}  // namespace

void BuildSplashScene(engine::Scene& scene) {
    engine::SceneObject& canvas = scene.Create("SplashCanvas");
    canvas.Add<engine::Canvas>();

    engine::UiImage& background = SplashImage(scene, canvas, "Background", "SplashBackground");
    background.Rect().Stretch();
    engine::UiImage& logo = SplashImage(scene, canvas, "Logo", "SplashLogo");
    logo.preserveAspect = true;
    logo.Rect().SetSizeDelta({720, 720});
    logo.Rect().SetAnchoredPosition({0, 120});

    // The in-game log viewer's place; hidden by the splash on its first frame.
    engine::SceneObject& reporter = scene.Create("Reporter");

    auto& splash = scene.Create("SplashScreen").Add<SplashScreen>();
    splash.Background = &background;
    splash.Logo = &logo;
    splash.Reporter = &reporter;

    scene.Create("IapApplicationQuitTempFix").Add<IapApplicationQuitTempFix>();
}

}  // namespace Tromlet
