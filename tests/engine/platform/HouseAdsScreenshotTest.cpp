/*
 * Plays scripted advertisements in an offscreen 540 x 960 world and checks the captured pixels.
 * The fixture paints the whole screen green, so a green pixel in a capture means that the game
 * shows through. A test calls Play to start a placement, ShootAt to step the world to a chosen
 * moment and capture it, and then sends a key to end the advertisement. The steps share one world
 * clock, so shots of the same advertisement must come in rising order of time. The template flag
 * switches remote focus on for the test that looks for the focus frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/ScriptedAds.h"
#include "engine/render/Painter.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSystem.h"

namespace {

// Sixty steps make one second, so the frame caps in the loops below can be read as times: 120
// frames are two seconds, 1200 are twenty.
constexpr float kFrame = 1.0f / 60;
const engine::Color kGamePitch{0.20f, 0.70f, 0.30f, 1};

// Each house advertisement drawn offscreen over a green game screen, on the default portrait
// screen; the frames are kept as PNG files in the build folder for a person to look at.
template <bool Remote>
struct HouseAdsShots : ::testing::Test {
    // Must stay the first member: members are built in order, and the references below are bound
    // to systems added to this world.
    engine::World world;
    engine::Input& input = world.AddSystem<engine::Input>();
    engine::ScriptedInputSource& keys =
        static_cast<engine::ScriptedInputSource&>(input.AddSource(std::make_unique<engine::ScriptedInputSource>()));
    engine::RenderSystem& render =
        world.AddSystem<engine::RenderSystem>(engine::RenderOptions{engine::RenderBackend::Offscreen, 540, 960});
    // Skipping opens after 3 s and the length is 6 s, which is why the tests shoot at 1.0, 3.5 and
    // 6.2. The lambda is called on the spot, so its result is passed as the options.
    engine::ScriptedAds& ads = world.AddSystemAs<engine::AdsService, engine::ScriptedAds>(world, [] {
        engine::HouseAdsOptions options;
        options.lengthSeconds = 6;
        options.skipAfterSeconds = 3;
        options.remoteFocus = Remote;
        options.items = {{engine::HouseAdItem::Kind::Ball, "Ball skin 4", "600 $ in the Shop", engine::Color::FromBytes(235, 64, 52)},
                         {engine::HouseAdItem::Kind::Pitch, "Pitch 2", "500 $ in the Shop", engine::Color::FromBytes(46, 160, 67)},
                         {engine::HouseAdItem::Kind::Trail, "Trail 3", "400 $ in the Shop", engine::Color::FromBytes(40, 160, 240)}};
        return options;
    }());

    HouseAdsShots() {
        render.AddOverlay(0, [](engine::Painter& p) { p.FillRect({0, 0, 540, 960}, kGamePitch); });
        ads.Initialize("1000001");
        for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    }

    // Queues the outcome before asking for the placement, then steps for at most two seconds until
    // the advertisement covers the screen. It returns void because ASSERT_TRUE needs that.
    void Play(const std::string& placement) {
        ads.Queue({engine::AdsOutcome::Player, 0});
        ads.Show(placement);
        for (int i = 0; i < 120 && !ads.Covering(); ++i) world.Frame(kFrame);
        ASSERT_TRUE(ads.Covering());
    }
    // Steps until the advertisement has been shown for the given time; if that time has passed
    // already, it captures at once. The 1e-9 absorbs rounding in the summed frame times, which
    // could otherwise cost an extra frame.
    std::shared_ptr<engine::Picture> ShootAt(double shown, const std::string& name) {
        for (int i = 0; i < 1200 && ads.ShownSeconds() + 1e-9 < shown; ++i) world.Frame(kFrame);
        std::string file = std::string(KV_BINARY_DIR) + "/house-ad-" + name + ".png";
        EXPECT_TRUE(render.Screenshot(file)) << file;
        return render.CaptureFrame();
    }
    // Points count y upwards from the bottom edge while picture rows count downwards, so y = 2 in
    // a frame 960 high reads row 957.
    static engine::Rgba8 At(const engine::Picture& frame, engine::Vec2 p) {
        return frame.PixelAt(int(p.x), frame.Height() - 1 - int(p.y));
    }
    static bool IsGamePitch(engine::Rgba8 pixel) {
        engine::Rgba8 g = engine::Rgba8::From(kGamePitch);
        return std::abs(pixel.r - g.r) < 8 && std::abs(pixel.g - g.g) < 8 && std::abs(pixel.b - g.b) < 8;
    }
};

using HouseAdsScreenshotTest = HouseAdsShots<false>;
using RemoteHouseAdsScreenshotTest = HouseAdsShots<true>;

TEST_F(HouseAdsScreenshotTest, EachAdvertisementHidesTheWholeGameAndShowsItsButtonOnlyWhenItMayBePressed) {
    struct Shot {
        double at;
        const char* name;
        bool button;
    };
    struct Placement {
        const char* id;
        std::vector<Shot> shots;
    };
    const Placement placements[] = {
        {"video", {{1.0, "video-countdown", false}, {3.5, "video-skip", true}}},
        {"rewardedVideo", {{2.0, "rewarded-countdown", false}, {6.2, "rewarded-close", true}}},
        {"video", {{1.5, "video-trail", false}}},
    };
    for (const Placement& placement : placements) {
        Play(placement.id);
        for (const Shot& s : placement.shots) {
            SCOPED_TRACE(s.name);
            auto frame = ShootAt(s.at, s.name);
            ASSERT_TRUE(frame);
            // Two opposite corners, the centre and a point on the left edge, so a gap at a border
            // is noticed as well as one in the middle.
            for (engine::Vec2 p : {engine::Vec2{2, 2}, engine::Vec2{537, 957}, engine::Vec2{270, 480}, engine::Vec2{2, 700}})
                EXPECT_FALSE(IsGamePitch(At(*frame, p))) << "the game shows through at " << p.x << "," << p.y;
            EXPECT_EQ(ads.EndButtonRect().has_value(), s.button);
            if (auto button = ads.EndButtonRect()) {
                engine::Rgba8 edge = At(*frame, {button->x + button->width / 2, button->y + 8});
                EXPECT_GT(edge.r, 200) << "a bright button on the dark bar";
            }
        }
        // The back key ends it once it may be skipped or closed.
        for (int i = 0; i < 600 && !ads.MaySkip() && !ads.MayClose(); ++i) world.Frame(kFrame);
        // The press carries the world's current unscaled time, and the frames stepped afterwards
        // let the advertisement react to it.
        keys.PressKey(world.GetTime().UnscaledTime(), engine::Key::Escape);
        for (int i = 0; i < 30 && ads.IsShowing(); ++i) world.Frame(kFrame);
        EXPECT_FALSE(ads.IsShowing());
        // The next round plays another advertisement, so give this placement up to a second to
        // become ready again.
        for (int i = 0; i < 60 && !ads.IsReady(placement.id); ++i) world.Frame(kFrame);
    }
}

// On a TV the focus frame is drawn, in the game's marker yellow, round the countdown and then
// round the skip or close button that takes its place.
TEST_F(RemoteHouseAdsScreenshotTest, TheFocusFrameIsDrawnRoundTheEndControl) {
    struct Shot {
        const char* placement;
        double at;
        const char* name;
    };
    // The first two shots belong to one advertisement: at 1.0 it cannot be skipped yet, so it
    // keeps running and the second shot finds it at 3.5. The third starts a new one.
    const Shot shots[] = {{"video", 1.0, "tv-video-countdown"},
                          {"video", 3.5, "tv-video-skip"},
                          {"rewardedVideo", 6.2, "tv-rewarded-close"}};
    auto isFocusYellow = [](engine::Rgba8 c) { return c.r > 230 && c.g > 205 && c.b < 120; };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        if (!ads.IsShowing()) Play(s.placement);
        auto frame = ShootAt(s.at, s.name);
        ASSERT_TRUE(frame);
        auto focus = ads.FocusRect();
        ASSERT_TRUE(focus);
        // Just outside the control's left and bottom edges, the frame; inside the gap, none.
        engine::Vec2 c = focus->Center();
        // The frame is expected 7 px outside the control, while the point 7 / 2 - 1 = 2.5 px
        // outside must still be free of yellow.
        const float gap = 7;
        EXPECT_TRUE(isFocusYellow(At(*frame, {focus->x - gap, c.y})));
        EXPECT_TRUE(isFocusYellow(At(*frame, {c.x, focus->y - gap})));
        EXPECT_FALSE(isFocusYellow(At(*frame, {focus->x - gap / 2 + 1, c.y})));
        if (ads.MaySkip() || ads.MayClose()) {
            keys.PressKey(world.GetTime().UnscaledTime(), engine::Key::ControllerButton0);
            for (int i = 0; i < 30 && ads.IsShowing(); ++i) world.Frame(kFrame);
            EXPECT_FALSE(ads.IsShowing());
            // Waits for the rewarded placement by name, because that is the one played after the
            // skipped video.
            for (int i = 0; i < 60 && !ads.IsReady("rewardedVideo"); ++i) world.Frame(kFrame);
        }
    }
}

}  // namespace
