/*
 * Builds the start-up scene: a splash canvas with background, logo and error panel, plus a log
 * viewer on a canvas of its own. The helpers create the pieces and BuildSplashScene hands them to
 * the SplashScreen component, which takes over once the scene runs. The images begin fully
 * transparent, so nothing of the splash shows until their alpha is raised. The viewer's dim layer
 * and text ignore touches, which leaves its save button as the one part that takes them.
 */
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "game/framework/IapApplicationQuitTempFix.h"
#include "game/framework/Reporter.h"
#include "game/framework/SplashScreen.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ScenePictures.h"

namespace Tromlet {
namespace {

// Above everything else, the loading indicator too; it lets taps through to the game.
constexpr int kReporterOrder = 2000;

// The Reporter component goes on the root while everything visible hangs under View, so hiding the
// view does not deactivate the object that has to bring it back.
engine::SceneObject& BuildReporter(engine::Scene& scene) {
    engine::SceneObject& root = scene.Create("Reporter");
    root.Add<engine::Canvas>().SetSortOrder(kReporterOrder);
    engine::SceneObject& view = scene.Create("View", &root);
    auto& dim = view.Add<engine::UiImage>();
    dim.color = {0.0f, 0.0f, 0.0f, 0.72f};
    dim.raycastTarget = false;
    dim.Rect().Stretch();
    engine::SceneObject& text = scene.Create("Lines", &view);
    auto& rect = text.Add<engine::LayoutRect>();
    rect.Stretch();
    // Insets the text by 28 on all four sides; the maximum corner needs negative values because it
    // is measured inward from the top right.
    rect.SetOffsetMin({28, 28});
    rect.SetOffsetMax({-28, -28});
    auto& lines = text.Add<engine::Label>();
    lines.SetFontSize(26);
    lines.SetWrap(true);
    lines.SetAlignment(engine::TextAlignment::LowerLeft);
    lines.color = {0.85f, 0.95f, 0.85f, 1.0f};
    lines.raycastTarget = false;
    // The viewer's one action: write the session recording kept so far, for a report of a fault.
    engine::SceneObject& save = scene.Create("SaveRecording", &view);
    auto& saveRect = save.Add<engine::LayoutRect>();
    // Anchor and pivot are both the top right corner, so the button keeps a gap of 20 from the two
    // edges at any screen size.
    saveRect.SetAnchors({1, 1}, {1, 1});
    saveRect.SetPivot({1, 1});
    saveRect.SetSizeDelta({260, 64});
    saveRect.SetAnchoredPosition({-20, -20});
    auto& saveImage = save.Add<engine::UiImage>();
    saveImage.color = {0.16f, 0.42f, 0.22f, 1.0f};
    auto& saveButton = save.Add<engine::Button>();
    saveButton.targetGraphic = &saveImage;
    saveButton.onClick.AddBoundListener([] { Reporter::SaveRecording(); });
    engine::SceneObject& saveText = scene.Create("Text", &save);
    saveText.Add<engine::LayoutRect>().Stretch();
    auto& saveLabel = saveText.Add<engine::Label>();
    saveLabel.SetText("Save recording");
    saveLabel.SetFontSize(28);
    saveLabel.SetAlignment(engine::TextAlignment::MiddleCenter);
    saveLabel.color = {1, 1, 1, 1};
    // The caption covers the whole button; ignoring touches lets a tap reach the button's image.
    saveLabel.raycastTarget = false;
    auto& viewer = root.Add<Reporter>();
    viewer.View = &view;
    viewer.Lines = &lines;
    return root;
}

engine::UiImage& SplashImage(engine::Scene& scene, engine::SceneObject& canvas, const char* name, const char* address) {
    engine::SceneObject& object = scene.Create(name, &canvas);
    auto& image = object.Add<engine::UiImage>();
    image.sprite = ScenePicture(scene.GetWorld(), address);
    // Changes the alpha alone and keeps the tint. It also hides the plain rectangle that an empty
    // sprite would otherwise show.
    image.color.a = 0;
    return image;
}

// What the player sees when the start-up cannot finish: the reason on a dark panel over the
// splash, drawn with the engine's own font, since the game's fonts may be what failed to load.
engine::SceneObject& BuildErrorScreen(engine::Scene& scene, engine::SceneObject& canvas, engine::Label*& text) {
    // Returns the panel and passes its label back through text, since the splash needs both: one
    // to show, the other to write the reason into. The scene owns the label, so the pointer is
    // good for as long as the message object lives.
    engine::SceneObject& root = scene.Create("StartError", &canvas);
    auto& panel = root.Add<engine::UiImage>();
    panel.color = {0.06f, 0.09f, 0.20f, 1.0f};
    panel.Rect().Stretch();
    engine::SceneObject& message = scene.Create("Message", &root);
    auto& rect = message.Add<engine::LayoutRect>();
    rect.Stretch();
    rect.SetOffsetMin({48, 48});
    rect.SetOffsetMax({-48, -48});
    auto& label = message.Add<engine::Label>();
    label.SetFontSize(30);
    label.SetWrap(true);
    label.SetAlignment(engine::TextAlignment::MiddleCenter);
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    label.raycastTarget = false;
    text = &label;
    return root;
}

}  // namespace

void BuildSplashScene(engine::Scene& scene) {
    engine::SceneObject& canvas = scene.Create("SplashCanvas");
    canvas.Add<engine::Canvas>();

    engine::UiImage& background = SplashImage(scene, canvas, "Background", "SplashBackground");
    background.Rect().Stretch();
    engine::UiImage& logo = SplashImage(scene, canvas, "Logo", "SplashLogo");
    logo.preserveAspect = true;
    // A box of 720 by 720 that the logo fits into with its proportions kept: a picture twice as
    // wide as high shows at 720 by 360.
    logo.Rect().SetSizeDelta({720, 720});
    logo.Rect().SetAnchoredPosition({0, 120});

    // The in-game log viewer; the splash hides it on its first frame, F12 shows it.
    engine::SceneObject& reporter = BuildReporter(scene);

    engine::Label* errorText = nullptr;
    // Created after the background and the logo on the same canvas, which places it over them. On
    // return errorText points to the label.
    engine::SceneObject& errorScreen = BuildErrorScreen(scene, canvas, errorText);

    // Added once all its parts exist, so the references below can be filled in one go before the
    // scene's first frame.
    auto& splash = scene.Create("SplashScreen").Add<SplashScreen>();
    splash.Background = &background;
    splash.Logo = &logo;
    splash.ErrorScreen = &errorScreen;
    splash.ErrorText = errorText;
    splash.Reporter = &reporter;

    scene.Create("IapApplicationQuitTempFix").Add<IapApplicationQuitTempFix>();
}

}  // namespace Tromlet
