#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"

namespace {

// A 540 x 960 screen with a camera 10 world units high (96 pixels a unit) looking at (0, 0).
struct CameraStage {
    CameraStage() : render(world.AddSystem<engine::RenderSystem>()) {
        engine::SceneObject& rig = world.CreateObject("Rig");
        rig.GetTransform().SetPosition({0, 10, 0});
        camera = &rig.Add<engine::Camera>();
        camera->orthographicSize = 5;
        camera->isMain = true;
    }
    engine::World world;
    engine::RenderSystem& render;
    engine::Camera* camera = nullptr;
};

TEST(CameraCanvas, WorldPointsMapThroughItsCameraAndFollowTheCameraSize) {
    CameraStage stage;
    engine::SceneObject& uiRig = stage.world.CreateObject("InterfaceCamera");
    uiRig.GetTransform().SetPosition({0, 10, 0});
    auto& uiCamera = uiRig.Add<engine::Camera>();
    uiCamera.orthographicSize = 8;
    auto& canvas = stage.world.CreateObject("CameraCanvas").Add<engine::Canvas>();
    canvas.SetWorldCamera(&uiCamera);
    EXPECT_EQ(canvas.RenderMode(), engine::CanvasRenderMode::CameraSpace);

    // 960 px over 16 units: 60 px a unit; the canvas unit is half a pixel.
    engine::Vec2 p = canvas.WorldToCanvas({1, 0, 2});
    EXPECT_NEAR(p.x, 120, 1e-3f);
    EXPECT_NEAR(p.y, 240, 1e-3f);
    // Sized like the main camera, the interface sees the pitch where the main camera shows it.
    uiCamera.orthographicSize = stage.camera->orthographicSize;
    p = canvas.WorldToCanvas({1, 0, 2});
    EXPECT_NEAR(p.x, 192, 1e-3f);
    EXPECT_NEAR(p.y, 384, 1e-3f);
    // The camera moving up the pitch carries the canvas's view with it.
    uiRig.GetTransform().SetPosition({0, 10, 2});
    EXPECT_NEAR(canvas.WorldToCanvas({1, 0, 2}).y, 0, 1e-3f);
}

TEST(CameraCanvas, ItFitsItsCameraViewport) {
    CameraStage stage;
    stage.camera->viewport = {0, 0.5f, 1, 0.5f};
    auto& canvas = stage.world.CreateObject("CameraCanvas").Add<engine::Canvas>();
    canvas.SetWorldCamera(stage.camera);
    EXPECT_EQ(canvas.ScreenSize(), (engine::Vec2{540, 480}));
    canvas.Fit();
    engine::Vec3 centre = canvas.Owner().GetTransform().Position();
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 720, 1e-3f);
}

// A camera-space canvas draws with its camera: after that camera's world, under later cameras and
// the screen overlays, and not at all while its camera is off.
TEST(CameraCanvas, DrawsWithItsCameraInDepthOrder) {
    CameraStage stage;
    engine::SceneObject& top = stage.world.CreateObject("Top");
    auto& later = top.Add<engine::Camera>();
    later.depth = 1;
    later.clearBackground = false;
    std::vector<std::string> drawn;
    stage.render.AddOverlay(0, [&](engine::Painter&) { drawn.push_back("screen"); });
    stage.render.AddCameraOverlay(later, 0, [&](engine::Painter&) { drawn.push_back("later"); });
    stage.render.AddCameraOverlay(*stage.camera, 5, [&](engine::Painter&) { drawn.push_back("main"); });
    stage.world.Frame(1 / 60.0f);
    EXPECT_EQ(drawn, (std::vector<std::string>{"main", "later", "screen"}));

    drawn.clear();
    stage.camera->SetEnabled(false);
    stage.world.Frame(1 / 60.0f);
    EXPECT_EQ(drawn, (std::vector<std::string>{"later", "screen"}));

    drawn.clear();
    top.Destroy();
    stage.world.Frame(1 / 60.0f);
    stage.world.Frame(1 / 60.0f);
    EXPECT_EQ(drawn.back(), "screen");
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "later"), 0);
}

TEST(CameraCanvas, BackToAScreenOverlayWithoutACamera) {
    CameraStage stage;
    auto& canvas = stage.world.CreateObject("Canvas").Add<engine::Canvas>();
    size_t overlays = stage.render.OverlayCount();
    canvas.SetWorldCamera(stage.camera);
    canvas.SetWorldCamera(nullptr);
    EXPECT_EQ(canvas.RenderMode(), engine::CanvasRenderMode::ScreenOverlay);
    EXPECT_EQ(stage.render.OverlayCount(), overlays);
    EXPECT_EQ(canvas.ScreenSize(), (engine::Vec2{540, 960}));
}

}  // namespace
