/*
 * Checks what the player sees: where the arrow, box, overlay and mask put themselves, and how a
 * highlighted control moves onto the tutorial canvas and home again. Each test starts at step
 * 1001, then advances the steps or calls an aid directly. A control is lifted one frame after the
 * step change and the arrow selection answers after two, so the numbers of frames are part of what
 * is checked. Where a control changes its parent, its rectangle on the screen is compared, since
 * anchored values depend on the parent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Picture.h"
#include "game/popups/Translate.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialHighlight.h"
#include "game/tutorial/TutorialMask.h"
#include "game/tutorial/TutorialOverlay.h"
#include "tests/game/tutorial/TutorialTestWorld.h"

namespace {

using engine::Vec2;
using Tromlet::TutorialArrow;
using Tromlet::TutorialBox;
using Tromlet::TutorialHighlight;

class TutorialVisualsTest : public TutorialTestWorld {
protected:
    void SetUp() override {
        TutorialTestWorld::SetUp();
        Initialize();
    }
    // Steps on with plain advances until the step is current.
    void GoTo(int step) {
        while (tutorial->CurrentStep() != step) tutorial->NextStep();
    }
    // Call this while the control is in its own place, because its current parent is recorded as
    // the one to return to.
    TutorialHighlight& Highlight(engine::SceneObject& control, std::vector<int> steps, bool priority) {
        auto& highlight = control.Add<TutorialHighlight>();
        highlight.Parent = control.Parent();
        highlight.Rect = control.Get<engine::LayoutRect>();
        highlight.Image = control.Get<engine::UiImage>();
        highlight.Steps = std::move(steps);
        highlight.IsPriority = priority;
        return highlight;
    }
    engine::SceneObject& Canvas() { return *tutorial->Parent; }
};

TEST_F(TutorialVisualsTest, TheArrowStandsBesideItsTargetForEachPivotAndDirection) {
    struct Case {
        Vec2 pivot;
        TutorialArrow::Direction direction;
        Vec2 expected;  // target 200 x 100 at (40, 60), offset (5, 20)
    };
    using D = TutorialArrow::Direction;
    // In these cases x is the target's x plus the offset, plus half the width for pivot 0 or minus
    // half for pivot 1: 40 + 5 + 100 = 145. The y moves by the offset and by the height times the
    // pivot's y, up for Bottom and down for Top: with pivot 1 and Top, 60 - 20 - 100 = -60. Bottom
    // is the way the arrow points, so it stands on the upper side.
    const Case cases[] = {
        {{0.5f, 0.5f}, D::Bottom, {45, 60 + 20 + 50}},
        {{0.5f, 0.5f}, D::Top, {45, 60 - 20 - 50}},
        {{0, 0.5f}, D::Bottom, {5 + 100 + 40, 130}},
        {{1, 0.5f}, D::Bottom, {5 - 100 + 40, 130}},
        {{0.5f, 0}, D::Bottom, {45, 60 + 20}},
        {{0.5f, 1}, D::Top, {45, 60 - 20 - 100}},
        {{0.25f, 0.5f}, D::Bottom, {45, 130}},  // only pivots 0 and 1 get the half-width step
    };
    TutorialArrow& arrow = *tutorial->Arrow();
    arrow.Offset = {5, 20};
    auto& target = world->CreateObject("Target", &Canvas()).Add<engine::LayoutRect>();
    // An uneven anchor point makes it plain that the arrow copies the target's anchors and does
    // not merely share a default.
    target.SetAnchors({0.2f, 0.7f}, {0.2f, 0.7f});
    target.SetSizeDelta({200, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pivot.x) + "," + ::testing::PrintToString(c.pivot.y));
        target.SetPivot(c.pivot);
        // Set again after the pivot, so each case starts from (40, 60) whatever the pivot change
        // did to the position.
        target.SetAnchoredPosition({40, 60});
        // Hidden first, so that being active afterwards is the work of this Show.
        arrow.Hide();
        arrow.Show(target, c.direction);
        EXPECT_TRUE(arrow.Owner().ActiveSelf());
        EXPECT_EQ(arrow.Rect->AnchoredPosition(), c.expected);
        EXPECT_EQ(arrow.Rect->AnchorMin(), (Vec2{0.2f, 0.7f}));
        EXPECT_EQ(arrow.Rect->AnchorMax(), (Vec2{0.2f, 0.7f}));
        EXPECT_EQ(arrow.Rect->Size(), (Vec2{200, 100}));
    }
    target.SetPivot({0.5f, 0.5f});
    arrow.Show(target);
    EXPECT_EQ(arrow.Rect->AnchoredPosition(), (Vec2{45, 130})) << "Show(target) points from above";
}

TEST_F(TutorialVisualsTest, TheBoxShowsTheStepsPhraseAtItsPlaceAndMovesOnWhenClicked) {
    TutorialBox& box = *tutorial->Box();
    for (auto position : {TutorialBox::Position::Center, TutorialBox::Position::Top, TutorialBox::Position::Bottom}) {
        box.Show(position);
        // The Position value is the index into Location, so the order of the places must match the
        // order of the enum.
        const auto& place = *box.Location[static_cast<size_t>(position)];
        EXPECT_EQ(box.BoxRect->AnchorMin(), place.AnchorMin());
        EXPECT_EQ(box.BoxRect->AnchorMax(), place.AnchorMax());
        EXPECT_EQ(box.BoxRect->AnchoredPosition(), place.AnchoredPosition());
    }
    EXPECT_EQ(box.Text->Text(), Tromlet::Translate("Tutorial/1001"));
    // The comparison above would also hold if both sides were empty, so the phrase itself has to
    // be there.
    EXPECT_FALSE(box.Text->Text().empty());
    EXPECT_TRUE(box.IsPopupActive());

    // A click at a step a plain click may pass: on, with the click sound once.
    box.OnClickBox();
    EXPECT_EQ(tutorial->CurrentStep(), 1002);
    EXPECT_EQ(ClickSounds(), 1);
    EXPECT_FALSE(box.IsPopupActive()) << "the step change closed it";

    // At an excluded step: nothing, and no sound.
    GoTo(1003);
    Frames(12);  // the last click has died away
    // 1003 is on the exclude list, so neither the box nor the overlay may move the step on. The
    // click sound belongs to a click that advances, and a refused one stays silent.
    box.Show(TutorialBox::Position::Center);
    box.OnClickBox();
    tutorial->Overlay()->OnClickOverlay();
    EXPECT_EQ(tutorial->CurrentStep(), 1003);
    EXPECT_EQ(ClickSounds(), 0);
}

TEST_F(TutorialVisualsTest, TheBoxShownWithoutItsOverlayOpensAtOnceAndLeavesTheBackKeyWorking) {
    TutorialBox& box = *tutorial->Box();
    auto* dim = box.Overlay->Get<engine::UiImage>();
    // A copy, because showing the box without its overlay changes this colour in place; only the
    // alpha may differ afterwards.
    const engine::Color before = dim->color;
    box.ShowWithoutOverlay(TutorialBox::Position::Bottom);
    const auto& place = *box.Location[2];
    EXPECT_EQ(box.BoxRect->AnchoredPosition(), place.AnchoredPosition());
    EXPECT_EQ(box.Text->Text(), Tromlet::Translate("Tutorial/1001"));
    EXPECT_EQ(dim->color.a, 0.0f);
    EXPECT_EQ(dim->color.r, before.r);
    // The flag is shared by the popups. The animator is switched off here, so no animation will
    // end and clear the flag later: it has to be false as soon as the call returns.
    EXPECT_FALSE(Tromlet::PopupBase::AlredyTriggerClose) << "nothing is left waiting for the animation";
    EXPECT_TRUE(box.Content->Owner().ActiveInHierarchy());
    EXPECT_FALSE(box.GetAnimator()->Enabled());

    // The next hide plays its closing again, and the next show dims again.
    box.Hide();
    // The animator is on again as soon as Hide is called, since the closing is an animation; the
    // content goes inactive only in the frames after it.
    EXPECT_TRUE(box.GetAnimator()->Enabled());
    Frames(30);
    EXPECT_FALSE(box.Content->Owner().ActiveSelf());
    EXPECT_FALSE(Tromlet::PopupBase::AlredyTriggerClose);
    box.Show(TutorialBox::Position::Center);
    // The alpha must be back as soon as Show is called, before a frame has run.
    EXPECT_EQ(dim->color.a, before.a);
    Frames(30);
    EXPECT_FALSE(Tromlet::PopupBase::AlredyTriggerClose);
}

TEST_F(TutorialVisualsTest, TheOverlayShowsAboveItsSiblingsClearOrDimmed) {
    auto& overlay = *tutorial->Overlay();
    for (bool clear : {true, false}) {
        overlay.Hide();
        overlay.Show(clear);
        EXPECT_TRUE(overlay.Owner().ActiveSelf());
        // The last child is drawn above the others, so the overlay has to hold the highest index,
        // the child count minus one.
        EXPECT_EQ(overlay.Owner().SiblingIndex(), static_cast<int>(Canvas().ChildCount()) - 1);
        EXPECT_FLOAT_EQ(overlay.Image->color.a, clear ? 0.0f : Tromlet::TutorialOverlay::DIM_ALPHA);
    }
    overlay.OnClickOverlay();
    // The step was 1001, which a plain click may pass, so one click on the overlay moves it on by
    // one.
    EXPECT_EQ(tutorial->CurrentStep(), 1002);
}

TEST_F(TutorialVisualsTest, TheMaskTakesTheControlsRectangleAndPictureAndKeepsTheDimWhereItIs) {
    engine::SceneObject& screen = MakeScreen();
    engine::SceneObject& play = *screen.Find("Panel/Play");
    auto picture = std::make_shared<engine::Picture>(8, 8, engine::Rgba8{255, 255, 255, 255});
    play.Get<engine::UiImage>()->sprite = engine::Sprite(picture);
    // A pivot off the centre: a mask that took the position but not the pivot would be out of
    // place by half the control's size.
    play.Get<engine::LayoutRect>()->SetPivot({0, 1});
    auto& highlight = Highlight(play, {1002}, true);
    Frames(1);

    auto& mask = *tutorial->Mask();
    // The dim is a child of the mask, so moving and resizing the mask would carry it along. Its
    // screen rectangle is noted first to show that Show makes up for that.
    auto dimBefore = mask.Overlay->ScreenRect();
    mask.Show(highlight);
    EXPECT_EQ(mask.Owner().Parent(), &Canvas());
    EXPECT_EQ(mask.Owner().SiblingIndex(), 0);
    EXPECT_EQ(mask.Overlay->Owner().Parent(), &mask.Owner());
    EXPECT_EQ(mask.Overlay->ScreenRect(), dimBefore);
    EXPECT_EQ(mask.Image->sprite, play.Get<engine::UiImage>()->sprite);
    auto want = play.Get<engine::LayoutRect>()->ScreenRect();
    auto got = mask.Rect->ScreenRect();
    // The rectangle is worked out through another parent than the control's, so a small rounding
    // difference is allowed.
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);

    // Lifted onto the canvas, the control's values are the canvas's: the hole still fits it.
    tutorial->NextStep();
    Frames(2);
    ASSERT_TRUE(highlight.IsLifted());
    mask.Show(highlight);
    EXPECT_NEAR(mask.Rect->ScreenRect().x, want.x, 0.01f);
    EXPECT_NEAR(mask.Rect->ScreenRect().y, want.y, 0.01f);

    mask.Hide();
    // Hiding takes the size to zero and leaves the anchors taken from the control as they were.
    EXPECT_EQ(mask.Rect->Size(), (Vec2{0, 0}));
    EXPECT_EQ(mask.Rect->AnchorMin(), play.Get<engine::LayoutRect>()->AnchorMin());
}

TEST_F(TutorialVisualsTest, AMaskMadeInAHookFrameFindsItsParentBeforeItsFirstFrame) {
    // A fresh mask under the canvas, shaped in the same frame it was made.
    auto& made = world->Instantiate("TutorialMask", &Canvas());
    auto& mask = *made.Get<Tromlet::TutorialMask>();
    engine::SceneObject& screen = MakeScreen();
    engine::SceneObject& play = *screen.Find("Panel/Play");
    // With no steps the control is not lifted by a step change; it serves purely as a shape for
    // the mask.
    auto& highlight = Highlight(play, {}, true);
    mask.Show(highlight);
    // No frame has run since the mask was made, so Show itself has to find the canvas and the dim
    // and cannot count on anything prepared in a first frame.
    EXPECT_EQ(made.Parent(), &Canvas());
    EXPECT_EQ(mask.Overlay->Owner().Parent(), &made);
}

TEST_F(TutorialVisualsTest, AHighlightedControlIsLiftedForItsStepsAndGoesHomeAfter) {
    struct Case {
        bool priority;
        int expectedFromTop;  // 0: the topmost child of the canvas
    };
    // The second number counts down from the topmost child. On a canvas with 6 children a priority
    // control takes index 5, and one without priority takes index 3, below the two topmost.
    for (const Case& c : {Case{true, 0}, Case{false, 2}}) {
        SCOPED_TRACE(c.priority ? "priority" : "below the two topmost");
        Initialize();
        engine::SceneObject& screen = MakeScreen();
        engine::SceneObject& panel = *screen.Find("Panel");
        engine::SceneObject& play = *panel.Find("Play");
        auto& rect = *play.Get<engine::LayoutRect>();
        auto& highlight = Highlight(play, {1002, 1003}, c.priority);
        Frames(1);
        // Taken after a frame and before the lift. The lifted control must cover the same
        // rectangle although its parent is another one.
        const auto home = rect.ScreenRect();

        tutorial->NextStep();  // 1002
        EXPECT_EQ(play.Parent(), &panel) << "lifted one frame later";
        Frames(1);
        EXPECT_EQ(play.Parent(), &Canvas());
        EXPECT_TRUE(highlight.IsLifted());
        EXPECT_EQ(play.SiblingIndex(), static_cast<int>(Canvas().ChildCount()) - 1 - c.expectedFromTop);
        EXPECT_EQ(rect.ScreenRect(), home) << "it shows where it was";

        tutorial->NextStep();  // 1003 is also its step: it stays lifted
        Frames(1);
        EXPECT_EQ(play.Parent(), &Canvas());

        // A click at the excluded step hides the aids and sends it home without moving on.
        highlight.CheckNextStep();
        // 1003 is excluded, so the check is refused, yet the control still goes home. The return
        // does not depend on the step moving on.
        EXPECT_EQ(tutorial->CurrentStep(), 1003);
        EXPECT_EQ(play.Parent(), &panel);
        // Index 1 is between Before and After: the control gets its old place among its siblings
        // back and is not put at the end.
        EXPECT_EQ(play.SiblingIndex(), 1);
        EXPECT_EQ(rect.AnchoredPosition(), (Vec2{100, -50}));
        EXPECT_FALSE(highlight.IsLifted());

        // Its NextStep advances even at the excluded step; leaving its steps sends it home.
        highlight.NextStep();
        Frames(1);
        EXPECT_EQ(tutorial->CurrentStep(), 2001);
        EXPECT_EQ(play.Parent(), &panel);
        highlight.NextStep();
        EXPECT_EQ(tutorial->CurrentStep(), 2001) << "not its step";
        // The screen goes before the next round, so this round's highlight cannot answer the steps
        // of the next one.
        screen.Destroy();
        Frames(1);
    }
}

TEST_F(TutorialVisualsTest, ADisabledHighlightIgnoresStepsAndTheManagerCanSendControlsHome) {
    engine::SceneObject& screen = MakeScreen();
    engine::SceneObject& panel = *screen.Find("Panel");
    engine::SceneObject& play = *panel.Find("Play");
    engine::SceneObject& after = *panel.Find("After");
    auto& quiet = Highlight(play, {1002}, true);
    auto& other = Highlight(after, {1002}, true);
    Frames(1);
    // Both highlights list 1002 and differ only in being enabled, so the step change must lift the
    // second and leave the first.
    quiet.SetEnabled(false);
    tutorial->NextStep();
    Frames(1);
    EXPECT_EQ(play.Parent(), &panel);
    EXPECT_EQ(after.Parent(), &Canvas());
    // This sends the lifted control home while the step stays at 1002, without waiting for a step
    // change.
    tutorial->HideCurrentHighlightObject();
    EXPECT_EQ(after.Parent(), &panel);
    EXPECT_EQ(after.SiblingIndex(), 2);
    EXPECT_FALSE(other.IsLifted());
}

TEST_F(TutorialVisualsTest, TheArrowSelectionPointsTwoFramesLaterUnlessTheStepMovedOn) {
    engine::SceneObject& screen = MakeScreen();
    engine::SceneObject& play = *screen.Find("Panel/Play");
    auto& select = play.Add<Tromlet::TutorialArrowSelect>();
    select.Rect = play.Get<engine::LayoutRect>();
    select.Direction = TutorialArrow::Direction::Top;
    select.Step = 1002;
    Frames(1);
    auto& arrow = *tutorial->Arrow();

    tutorial->NextStep();
    Frames(1);
    EXPECT_FALSE(arrow.Owner().ActiveSelf());
    Frames(1);
    EXPECT_TRUE(arrow.Owner().ActiveSelf());
    // The arrow's own offset applies here: x stays 100, and y is -50, minus the offset 24, minus
    // half the height of 100, which is -124.
    EXPECT_EQ(arrow.Rect->AnchoredPosition(), (Vec2{100, -50 - 24 - 50}));

    Initialize();
    tutorial->NextStep();  // 1002 again
    Frames(1);
    // The step changes while the selection for 1002 is still waiting. When the wait ends the
    // current step is 1003, so the arrow stays hidden; the three frames run well past the wait.
    tutorial->NextStep();  // moved on before the wait ended
    Frames(3);
    EXPECT_FALSE(arrow.Owner().ActiveSelf());
}

}  // namespace
