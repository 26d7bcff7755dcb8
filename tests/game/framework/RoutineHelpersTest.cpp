/*
 * Checks the helpers for timed routines, opacity, layout and cloning. The routine tests start
 * their work on a UI image, since a routine needs a component to run on, and then step the world
 * frame by frame at 60 frames a second. The layout test places rectangles in different branches of
 * one canvas and compares them on the screen. Cloning needs no world and stands by itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "game/data/DeviceData.h"
#include "game/framework/Extension.h"
#include "game/framework/HelperUtil.h"
#include "game/framework/Util.h"
#include "tests/game/framework/HubTestWorld.h"

namespace {

using Tromlet::Extension;
using Tromlet::Util;

class RoutineHelpersTest : public HubTestWorld {
protected:
    void SetUp() override {
        HubTestWorld::SetUp();
        canvas = &world->CreateObject("Canvas").Add<engine::Canvas>();
        // A fixed size, so that the layout results do not depend on the machine running the test.
        canvas->SetScreenSize(engine::Vec2{1080, 1920});
        host = &world->CreateObject("Host", &canvas->Owner()).Add<engine::UiImage>();
    }
    engine::Canvas* canvas = nullptr;
    engine::UiImage* host = nullptr;
};

TEST_F(RoutineHelpersTest, APauseableWaitStandsStillWhileTheConditionHolds) {
    bool paused = false;
    int doneAtFrame = -1;
    // Declared outside the loop because the completion callback reads it to record the frame in
    // which it ran.
    int frame = 0;
    host->StartRoutine(Util::CreatePauseableRoutine(1.0f, [&] { return paused; }, [&] { doneAtFrame = frame; }));
    for (frame = 1; frame <= 200 && doneAtFrame < 0; ++frame) {
        // Paused in frames 11 to 40, which is 30 frames; with the 60 frames of the wait that makes
        // 90.
        paused = frame > 10 && frame <= 40;
        world->Frame(1.0f / 60);
    }
    // One second of unpaused frames plus the thirty paused ones.
    EXPECT_NEAR(doneAtFrame, 90, 2);

    int runs = 0;
    host->StartRoutine(Util::CreatePauseableRoutine(0, [] { return false; }, [&] { ++runs; }));
    // The callback has run before StartRoutine returns, as no frame was stepped in between.
    EXPECT_EQ(runs, 1);  // no wait at all
    host->StartRoutine(Util::CreatePauseableRoutine(1, nullptr, [&] { ++runs; }));
    // Two seconds of frames, twice the wait, so a late callback would have shown up.
    Frames(120);
    EXPECT_EQ(runs, 1);  // without a condition nothing runs
}

TEST_F(RoutineHelpersTest, FadeAlphaLowersTheOpacityAndRefusesToRaiseIt) {
    // 1.5 is cut to 1, which is also where the fade begins.
    Extension::SetAlpha(*host, 1.5f);
    EXPECT_EQ(host->Alpha(), 1.0f);
    auto fade = host->StartRoutine(Extension::FadeAlpha(*host, 0.2f, 0.5f));
    Frames(15);
    // 15 frames are 0.25 s, half of the fade: 1 - 0.8 / 2 = 0.6.
    EXPECT_NEAR(host->Alpha(), 0.6f, 0.05f);
    Frames(30);
    EXPECT_FALSE(fade.IsRunning());
    // The fade may end slightly above its target, so the check leaves room instead of asking for
    // exactly 0.2.
    EXPECT_LT(host->Alpha(), 0.205f);

    // A target above the present opacity ends the routine at once, without a frame and without a
    // change.
    auto up = host->StartRoutine(Extension::FadeAlpha(*host, 1.0f, 0.5f));
    EXPECT_FALSE(up.IsRunning());
    EXPECT_LT(host->Alpha(), 0.205f);
    // Adds to the opacity: about 0.2 - 1 is below zero and is cut to 0.
    Extension::ModifyAlpha(*host, -1);
    EXPECT_EQ(host->Alpha(), 0.0f);
}

TEST_F(RoutineHelpersTest, LayoutHelpersCopyAPlacementAndCarryAScreenPointAcross) {
    engine::LayoutRect& target = host->Rect();
    // The values are unlike each other, so a property left out or mixed up in the copy would show.
    target.SetAnchors({0.2f, 0.1f}, {0.4f, 0.1f});
    target.SetPivot({0, 1});
    target.SetSizeDelta({40, 30});
    target.SetAnchoredPosition({15, -25});
    engine::LayoutRect& source = world->CreateObject("Source", &canvas->Owner()).Add<engine::LayoutRect>();
    Tromlet::Helper::SetAnchoredPosition(source, target);
    EXPECT_EQ(source.AnchorMin(), target.AnchorMin());
    EXPECT_EQ(source.AnchorMax(), target.AnchorMax());
    EXPECT_EQ(source.Size(), target.Size());
    EXPECT_EQ(source.Pivot(), target.Pivot());
    EXPECT_EQ(source.AnchoredPosition(), target.AnchoredPosition());

    // A rectangle in another branch of the canvas, placed over the first one's pivot.
    engine::SceneObject& panel = world->CreateObject("Panel", &canvas->Owner());
    engine::LayoutRect& panelRect = panel.Add<engine::LayoutRect>();
    // Anchored to a corner and shifted, so the panel's coordinates differ from the canvas's.
    // Copying the anchored position unchanged would put the mover somewhere else.
    panelRect.SetAnchors({1, 1}, {1, 1});
    panelRect.SetAnchoredPosition({-300, -200});
    engine::LayoutRect& mover = world->CreateObject("Mover", &panel).Add<engine::LayoutRect>();
    mover.SetAnchoredPosition(Util::SwitchToLayoutRect(target, mover));
    // Both pivots are compared in screen space, the one space the two branches share; the
    // tolerance allows for float rounding.
    engine::Vec2 want = target.LocalToScreen({0, 0}), got = mover.LocalToScreen({0, 0});
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
}

TEST(ExtensionCloneTest, ACloneIsADeepCopyThroughJson) {
    Tromlet::DeviceData device;
    device.SetDefault();
    device.IsConsentData = true;
    Tromlet::DeviceData copy = Extension::Clone(device);
    EXPECT_EQ(copy, device);
    // Writing to the copy must leave the source alone, which shared data would not.
    copy.ServerToken = "changed";
    EXPECT_EQ(device.ServerToken, "");
}

}  // namespace
