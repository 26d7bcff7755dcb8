#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CameraFrame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"

namespace {

using engine::Color;
using engine::Rgba8;
using engine::SceneObject;

Rgba8 At(const engine::Picture& frame, int x, int y) { return frame.PixelAt(x, frame.Height() - 1 - y); }

// A 540 x 960 offscreen screen: the pitch camera (green), a panel camera that draws no world and
// hosts a blue panel canvas, and a preview camera framed into a 400 x 400 window of the panel
// (canvas units; 200 x 200 pixels around the screen's centre) looking at a red quad far off the
// pitch. This is how the shop shows its ball over its panel.
struct PreviewStage {
    PreviewStage()
        : render(world.AddSystem<engine::RenderSystem>(engine::RenderOptions{.backend = engine::RenderBackend::Offscreen})) {
        SceneObject& pitchRig = world.CreateObject("PitchCamera");
        pitchRig.GetTransform().SetPosition({0, 10, 0});
        auto& pitch = pitchRig.Add<engine::Camera>();
        pitch.isMain = true;
        pitch.backgroundColor = Color::FromBytes(0, 200, 0);
        pitch.cullingMask = 1u << 0;

        SceneObject& panelRig = world.CreateObject("PanelCamera");
        auto& panelCamera = panelRig.Add<engine::Camera>();
        panelCamera.depth = 1;
        panelCamera.clearBackground = false;
        panelCamera.cullingMask = 0;
        SceneObject& canvasObject = world.CreateObject("Panel");
        canvasObject.Add<engine::Canvas>().SetWorldCamera(&panelCamera);
        SceneObject& back = world.CreateObject("Back", &canvasObject);
        back.Add<engine::LayoutRect>().Stretch();
        back.Add<engine::UiImage>().color = Color::FromBytes(0, 0, 220);
        window = &world.CreateObject("Window", &canvasObject).Add<engine::LayoutRect>();
        window->SetSizeDelta({400, 400});

        SceneObject& item = world.CreateObject("Item");
        item.SetLayer(6);
        item.GetTransform().SetPosition({500, 0, 0});
        auto& quad = item.Add<engine::MeshRenderer>();
        quad.material.color = Color::FromBytes(230, 0, 0);

        SceneObject& previewRig = world.CreateObject("PreviewCamera");
        previewRig.GetTransform().SetPosition({500, 10, 0});
        preview = &previewRig.Add<engine::Camera>();
        preview->depth = 2;
        preview->clearBackground = false;
        preview->cullingMask = 1u << 6;
        preview->orthographicSize = 1;  // the unit quad fills half the window's height
        previewRig.Add<engine::CameraFrame>().frame = window;
    }
    std::shared_ptr<engine::Picture> Take() {
        world.Frame(1 / 60.0f);
        world.Frame(1 / 60.0f);
        return render.CaptureFrame();
    }
    engine::World world;
    engine::RenderSystem& render;
    engine::LayoutRect* window = nullptr;
    engine::Camera* preview = nullptr;
};

TEST(CameraFrame, TheFramedCameraDrawsItsWorldOverThePanelInsideTheWindowOnly) {
    PreviewStage stage;
    auto frame = stage.Take();
    // The viewport is the window's place on the screen: 200 x 200 pixels at the centre.
    EXPECT_NEAR(stage.preview->viewport.x, 170.0f / 540, 1e-3f);
    EXPECT_NEAR(stage.preview->viewport.y, 380.0f / 960, 1e-3f);
    EXPECT_NEAR(stage.preview->viewport.width, 200.0f / 540, 1e-3f);
    EXPECT_NEAR(stage.preview->viewport.height, 200.0f / 960, 1e-3f);

    Rgba8 centre = At(*frame, 270, 480);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 40);
    // Inside the window but off the quad the panel shows through (no clear); outside it too.
    for (auto [x, y] : {std::pair{180, 390}, std::pair{20, 20}, std::pair{520, 940}}) {
        Rgba8 p = At(*frame, x, y);
        EXPECT_GT(p.b, 200) << x << "," << y;
        EXPECT_LT(p.r, 40) << x << "," << y;
    }
}

TEST(CameraFrame, FollowsTheWindowAndDrawsNothingWhileItIsHidden) {
    PreviewStage stage;
    stage.window->SetAnchoredPosition({0, 400});  // 200 pixels up
    stage.Take();
    EXPECT_NEAR(stage.preview->viewport.y, 580.0f / 960, 1e-3f);

    stage.window->Owner().SetActive(false);
    auto frame = stage.Take();
    EXPECT_TRUE(stage.preview->PixelRect().Empty());
    Rgba8 p = At(*frame, 270, 680);
    EXPECT_LT(p.r, 40);
    EXPECT_GT(p.b, 200);
}

}  // namespace
