/*
 * Checks the mapping between screen pixels and world points for an orthographic camera that looks
 * down the y axis, with screen x along world x and screen y along world z. Stage supplies a world
 * with a render system that draws nothing, so the tests exercise the arithmetic alone. The later
 * tests cover the default screen, changes of screen size and the choice of the main camera.
 */
#include <gtest/gtest.h>

#include "Stage.h"
#include "engine/render/Camera.h"

namespace {

using engine::Camera;
using engine::RenderBackend;
using engine::Vec2;
using engine::Vec3;
using rendertest::Stage;

TEST(CameraTest, OrthographicSizeIsHalfTheVisibleHeight) {
    Stage stage(RenderBackend::None);
    Camera& camera = stage.AddCamera({2, 10, 3}, 8);
    // 960 px high: the top edge is 8 units above the camera's z, the side edges 8 * 540/960 across.
    Vec3 top = camera.ScreenToWorld({270, 960});
    Vec3 bottom = camera.ScreenToWorld({270, 0});
    Vec3 right = camera.ScreenToWorld({540, 480});
    // Half the height is 8 units, so the edges lie at z = 3 + 8 = 11 and 3 - 8 = -5.
    EXPECT_FLOAT_EQ(top.z, 11);
    EXPECT_FLOAT_EQ(top.x, 2);
    EXPECT_FLOAT_EQ(bottom.z, -5);
    EXPECT_FLOAT_EQ(right.x, 2 + 4.5f);
    EXPECT_FLOAT_EQ(right.z, 3);
    EXPECT_FLOAT_EQ(camera.Aspect(), 540.0f / 960.0f);
}

TEST(CameraTest, DepthIsTheDistanceBelowTheCamera) {
    Stage stage(RenderBackend::None);
    Camera& camera = stage.AddCamera({0, 10, 0}, 5);
    EXPECT_FLOAT_EQ(camera.ScreenToWorld({100, 100}, 0).y, 10);
    // Depth is subtracted from the camera's height: 10 - 4.5 = 5.5. The next line goes the other
    // way, 10 - 2 = 8.
    EXPECT_FLOAT_EQ(camera.ScreenToWorld({100, 100}, 4.5f).y, 5.5f);
    EXPECT_FLOAT_EQ(camera.WorldToScreen({1, 2, 3}).z, 8);
}

TEST(CameraTest, ScreenAndWorldRoundTrip) {
    struct Case {
        Vec3 camera;
        float size;
        engine::RectF viewport;
        int width, height;
        Vec3 world;
    };
    // Covers negative positions, a partial viewport, a landscape screen and points away from y =
    // 0.
    const Case cases[] = {
        {{0, 10, 0}, 5, {0, 0, 1, 1}, 540, 960, {1.5f, 0, -2}},
        {{-3, 20, 40}, 8.889f, {0, 0, 1, 1}, 1080, 1920, {-7, 5.5f, 45}},
        {{4, 1, -6}, 2, {0.5f, 0.25f, 0.5f, 0.5f}, 540, 960, {4.5f, -3, -5}},
        {{0, 0, 0}, 3, {0, 0, 1, 1}, 960, 540, {-4, 0, 2.5f}},
    };
    for (const Case& c : cases) {
        Stage stage(RenderBackend::None, c.width, c.height);
        Camera& camera = stage.AddCamera(c.camera, c.size);
        camera.viewport = c.viewport;
        Vec3 screen = camera.WorldToScreen(c.world);
        // The depth from WorldToScreen has to be handed back, because x and y alone do not tell
        // the point's height.
        Vec3 back = camera.ScreenToWorld({screen.x, screen.y}, screen.z);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        EXPECT_NEAR(back.z, c.world.z, 1e-4f);
    }
}

TEST(CameraTest, TheCameraPositionLandsOnTheViewportCentre) {
    Stage stage(RenderBackend::None);
    Camera& camera = stage.AddCamera({7, 10, -2}, 5);
    camera.viewport = {0.5f, 0, 0.5f, 0.5f};
    Vec3 centre = camera.WorldToScreen({7, 0, -2});
    // The viewport starts at 270 px and is 270 px wide, so its centre is 270 + 135 = 405; half of
    // its 480 px height gives 240.
    EXPECT_FLOAT_EQ(centre.x, 405);
    EXPECT_FLOAT_EQ(centre.y, 240);
    // The viewport is 480 px high, so one unit is 48 px.
    EXPECT_FLOAT_EQ(camera.WorldToScreen({8, 0, -2}).x, 405 + 48);
}

TEST(CameraTest, WithoutARenderSystemTheDefaultScreenIsUsed) {
    engine::World world;
    auto& camera = world.CreateObject("Camera").Add<Camera>();
    camera.orthographicSize = 8;
    EXPECT_EQ(camera.GetScreen().width, 540);
    EXPECT_EQ(camera.GetScreen().height, 960);
    EXPECT_FLOAT_EQ(camera.ScreenToWorld({270, 960}).z, 8);
}

TEST(CameraTest, ScreenSizeChangesMoveTheEdges) {
    Stage stage(RenderBackend::None);
    Camera& camera = stage.AddCamera({0, 10, 0}, 8);
    stage.render.SetScreenSize(1080, 1920);
    EXPECT_EQ(stage.render.GetScreen().orientation, engine::ScreenOrientation::Portrait);
    // Doubling both sides keeps the aspect, so the edge stays at 8 * 1080 / 1920 = 4.5 units.
    EXPECT_FLOAT_EQ(camera.ScreenToWorld({1080, 1920}).x, 4.5f);
    stage.render.SetScreenSize(1920, 1080);
    EXPECT_EQ(stage.render.GetScreen().orientation, engine::ScreenOrientation::Landscape);
    // The visible height is fixed by the size, so a landscape screen shows more across: about 14.2
    // units to each side.
    EXPECT_FLOAT_EQ(camera.ScreenToWorld({1920, 1080}).x, 8 * 1920.0f / 1080.0f);
    EXPECT_THROW(stage.render.SetScreenSize(0, 100), std::invalid_argument);
    // A refused size must leave the previous screen untouched.
    EXPECT_EQ(stage.render.GetScreen().width, 1920);
}

TEST(CameraTest, MainIsTheMarkedCameraElseTheLeastDeep) {
    Stage stage(RenderBackend::None);
    EXPECT_EQ(Camera::Main(stage.world), nullptr);
    Camera& ui = stage.AddCamera({}, 5);
    ui.depth = 1;
    Camera& low = stage.AddCamera({}, 5);
    low.depth = -1;
    // With no camera marked, the lowest depth wins, here -1 against 1.
    EXPECT_EQ(Camera::Main(stage.world), &low);
    ui.isMain = true;
    EXPECT_EQ(Camera::Main(stage.world), &ui);
    // A disabled camera is passed over even when it is marked, so the choice falls back to depth.
    ui.SetEnabled(false);
    EXPECT_EQ(Camera::Main(stage.world), &low);
}

}  // namespace
