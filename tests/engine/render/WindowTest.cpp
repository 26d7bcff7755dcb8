/*
 * Opens a real window through RenderSystem and checks three things: the picture of a frame as read
 * back, the mapping between window points and the 540 by 960 logical screen, and the effect of the
 * sleep timeout on SDL's screen saver state. Both tests skip themselves where no window can be
 * opened. Each builds its own World and must run a Frame before there is a picture or a screen
 * saver state to look at.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "LeakChecks.h"
#include "Stage.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using engine::RenderBackend;
using engine::RenderOptions;
using engine::RenderSystem;
using engine::Vec2;

TEST(WindowTest, ShowsTheLogicalScreenWithBarsAndMapsWindowPoints) {
    std::string why;
    if (!RenderSystem::CanOpenWindow(&why)) GTEST_SKIP() << "no display to open a window on (" << why << ")";

    engine::World world;
    // The window is asked for at twice the logical width and the same height, so 1080 - 540 = 540
    // pixels are left over, a bar of 270 on either side.
    auto& render = world.AddSystem<RenderSystem>(
        RenderOptions{.backend = RenderBackend::Window, .windowWidth = 1080, .windowHeight = 960});
    rendertest::KeepWindowLibrariesLoaded();
    auto& cameraObject = world.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 10, 0});
    cameraObject.Add<engine::Camera>().orthographicSize = 4.8f;
    auto& ball = world.CreateObject("Ball");
    ball.Add<engine::SpriteRenderer>().sprite = engine::Sprite(rendertest::Solid(100, 100, rendertest::kRed));
    render.AddOverlay(0, [](engine::Painter& p) { p.FillRect({0, 0, 100, 50}, engine::Color(0, 0, 1)); });
    world.Frame(0.02f);

    // The frame reads back at the logical size, whatever the window's.
    auto frame = render.CaptureFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->Width(), 540);
    ASSERT_EQ(frame->Height(), 960);
    EXPECT_EQ(rendertest::AtScreen(*frame, 270, 480), rendertest::kRed);
    EXPECT_EQ(rendertest::AtScreen(*frame, 10, 10), rendertest::kBlue);
    EXPECT_EQ(rendertest::AtScreen(*frame, 400, 900), rendertest::kBlack);
    EXPECT_NE(render.WindowId(), 0u);

    // Kept aspect: the screen's area fills the window's height (or width) and sits in the middle.
    Vec2 window = render.WindowSize();
    engine::RectF area = render.ScreenAreaInWindow();
    EXPECT_NEAR(area.width / area.height, 540.0f / 960.0f, 1e-3f);
    EXPECT_NEAR(area.x * 2 + area.width, window.x, 1e-3f);
    EXPECT_NEAR(area.y * 2 + area.height, window.y, 1e-3f);
    // The desktop may grant another size than the one asked for, so the exact numbers count only
    // when it did not.
    if (window == Vec2{1080, 960}) {
        EXPECT_EQ(area, (engine::RectF{270, 0, 540, 960}));
        EXPECT_EQ(render.WindowToScreen({5, 500}), std::nullopt);  // on the left bar
        // Window y runs down and screen y runs up: x is 280 - 270 = 10 and y is 960 - 10 = 950.
        EXPECT_EQ(render.WindowToScreen({280, 10}), (Vec2{10, 950}));
    }
    // A quarter across is 540 * 0.25 = 135; three quarters down leaves 960 * 0.25 = 240 from the
    // bottom. This holds for whatever window size was granted.
    Vec2 inside{area.x + area.width * 0.25f, area.y + area.height * 0.75f};
    auto screen = render.WindowToScreen(inside);
    ASSERT_TRUE(screen);
    EXPECT_NEAR(screen->x, 135, 1e-3f);
    EXPECT_NEAR(screen->y, 240, 1e-3f);
    Vec2 back = render.ScreenToWindow(*screen);
    EXPECT_NEAR(back.x, inside.x, 1e-3f);
    EXPECT_NEAR(back.y, inside.y, 1e-3f);
}

TEST(WindowTest, ANegativeSleepTimeOutKeepsTheScreenAwake) {
    std::string why;
    if (!RenderSystem::CanOpenWindow(&why)) GTEST_SKIP() << "no display to open a window on (" << why << ")";
    engine::World world;
    world.AddSystem<RenderSystem>(RenderOptions{.backend = RenderBackend::Window});
    rendertest::KeepWindowLibrariesLoaded();
    world.GetTime().SetScreenSleepTimeout(-1);
    world.Frame(0.02f);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    // A positive timeout must turn the screen saver on again, so the state has to be written both
    // ways.
    world.GetTime().SetScreenSleepTimeout(30);
    world.Frame(0.02f);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
}

}  // namespace
