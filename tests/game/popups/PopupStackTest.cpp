/*
 * Runs two popups in a headless world and checks that the shared PopupStack, a popup's active
 * state and its visible Content object agree. Show and Close change the stack and the active state
 * at once, while Content goes off when the closing has played out, so the tests look both before
 * and after stepping frames. AlredyTriggerClose is true from the call until the transition's Sync,
 * and the back key is ignored meanwhile. The stack and the flag are static, so the base fixture
 * resets them around each test.
 */
#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "game/popups/PopupInfo.h"
#include "game/popups/PopupTemplates.h"
#include "tests/game/popups/PopupTestWorld.h"

namespace {

using Tromlet::PopupBase;
using Tromlet::PopupInfo;

// Two closed popups from one template on the same canvas. Tests that use both open lower first,
// which is what puts upper on top of the stack.
struct PopupStackTest : popup_test::PopupWorld {
    PopupInfo* lower = nullptr;
    PopupInfo* upper = nullptr;

    PopupStackTest() {
        // Registered first, because Make instantiates by this address.
        world.RegisterTemplate("PopupInfo", Tromlet::BuildPopupInfo);
        lower = &Make<PopupInfo>("PopupInfo");
        upper = &Make<PopupInfo>("PopupInfo");
        Frames(1);
    }
    // Opens and waits for the opening to end.
    void Open(PopupInfo& popup) {
        popup.Show();
        Settle();
    }
};

TEST_F(PopupStackTest, ATemplatePopupStartsClosedAndItsTransitionsEndInSync) {
    engine::SceneObject& content = *lower->Owner().Find("Content");
    EXPECT_FALSE(lower->IsPopupActive());
    EXPECT_FALSE(content.ActiveSelf());
    int syncs = 0;
    lower->OnSync = [&] { ++syncs; };

    lower->Show();
    EXPECT_TRUE(lower->IsPopupActive());
    EXPECT_TRUE(PopupBase::AlredyTriggerClose);
    // Stops two frames short of the opening's length, so a Sync that came too early would already
    // have cleared the flag. An opening of 18 frames, say, would be looked at after 16.
    Frames(int(Tromlet::PopupLook::OPEN_SECONDS / kFrame) - 2);
    EXPECT_TRUE(content.ActiveSelf());
    EXPECT_TRUE(PopupBase::AlredyTriggerClose) << "Sync came before the opening ended";
    Settle();
    EXPECT_FALSE(PopupBase::AlredyTriggerClose);
    EXPECT_EQ(syncs, 1);

    lower->Close();
    EXPECT_FALSE(lower->IsPopupActive());
    EXPECT_TRUE(PopupBase::AlredyTriggerClose);
    Settle();
    EXPECT_FALSE(PopupBase::AlredyTriggerClose);
    EXPECT_FALSE(content.ActiveSelf());
    EXPECT_EQ(syncs, 1) << "OnSync is one-shot";
}

TEST_F(PopupStackTest, ShowingThePopupOnTopAgainLeavesTheStackAndStillEndsInSync) {
    Open(*lower);
    // The popup is already the top entry: pushing it again would make the size 2, and without a
    // new Sync the flag raised here would stay up.
    lower->Show();
    EXPECT_EQ(StackSize(), 1u);
    EXPECT_TRUE(PopupBase::AlredyTriggerClose);
    Settle();
    EXPECT_FALSE(PopupBase::AlredyTriggerClose) << "a second show must not leave the back key dead";
}

TEST_F(PopupStackTest, ClosingAClosedPopupShowsNothingAndStillEndsInSync) {
    engine::SceneObject& content = *lower->Owner().Find("Content");
    int syncs = 0;
    lower->OnSync = [&] { ++syncs; };
    lower->Close();  // never opened
    // Content is checked after each frame, since a flash of one frame would be missed by a look at
    // the end.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ASSERT_FALSE(content.ActiveSelf()) << "frame " << i;
    }
    EXPECT_EQ(syncs, 1);
    EXPECT_FALSE(PopupBase::AlredyTriggerClose);

    Open(*lower);
    lower->Close();
    Settle();
    // Set after the real close has settled, so that one is not counted: syncs goes from 1 to 2
    // through the redundant Close alone.
    lower->OnSync = [&] { ++syncs; };
    lower->Close();  // closed again
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ASSERT_FALSE(content.ActiveSelf()) << "frame " << i;
    }
    EXPECT_EQ(syncs, 2);
    EXPECT_FALSE(PopupBase::AlredyTriggerClose);
}

TEST_F(PopupStackTest, ClosingWhileOpeningEndsInOneSyncAfterTheClosing) {
    int syncs = 0;
    lower->Show();
    Frames(3);
    lower->OnSync = [&] { ++syncs; };
    // Close has to cancel the opening's report as well. Otherwise the flag could drop before the
    // closing has played out, which is why it is read two frames before that end.
    lower->Close();
    Frames(int(Tromlet::PopupLook::CLOSE_SECONDS / kFrame) - 2);
    EXPECT_TRUE(PopupBase::AlredyTriggerClose) << "the interrupted opening reported back";
    Settle();
    EXPECT_EQ(syncs, 1);
    EXPECT_FALSE(PopupBase::AlredyTriggerClose);
    EXPECT_FALSE(lower->Owner().Find("Content")->ActiveSelf());
}

// Every open and every close ends in Sync, also when the animator has nothing to play for it;
// otherwise AlredyTriggerClose stays true and the back key is dead for the rest of the run.
struct SyncCase {
    const char* name;
    bool startOpen;
    std::function<void(PopupInfo&)> act;
    bool openAfter;
};

TEST_F(PopupStackTest, EveryOpenAndCloseEndsInSyncWhatTheAnimatorPlays) {
    const SyncCase cases[] = {
        {"open", false, [](PopupInfo& p) { p.Show(); }, true},
        {"close", true, [](PopupInfo& p) { p.Close(); }, false},
        {"close and show again while open", true, [](PopupInfo& p) { p.Close(); p.Show(); }, true},
        {"show and close while closed", false, [](PopupInfo& p) { p.Show(); p.Close(); }, false},
        {"close button shows the same popup again", true,
         [](PopupInfo& p) {
             // Once, as a retry would: the next press closes it for good.
             auto again = std::make_shared<bool>(true);
             // The shared_ptr makes all copies of the listener use one flag. The press below finds
             // true and shows the popup again; the back press later finds false and leaves it
             // closed.
             p.SetButtonListener([&p, again] {
                 if (std::exchange(*again, false)) p.Show();
             });
             p.CloseButton->Press();
         },
         true},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a failed one cannot spoil the stack size of the next.
        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
        PopupInfo& popup = Make<PopupInfo>("PopupInfo");
        Frames(1);
        if (c.startOpen) Open(popup);
        ASSERT_FALSE(PopupBase::AlredyTriggerClose);

        int syncs = 0;
        // Set after the optional opening, whose own Sync would otherwise use up the one-shot
        // callback.
        popup.OnSync = [&] { ++syncs; };
        c.act(popup);
        EXPECT_TRUE(PopupBase::AlredyTriggerClose);
        Settle();
        EXPECT_FALSE(PopupBase::AlredyTriggerClose);
        EXPECT_EQ(syncs, 1);
        EXPECT_EQ(popup.IsPopupActive(), c.openAfter);
        EXPECT_EQ(popup.Owner().Find("Content")->ActiveSelf(), c.openAfter) << "what shows matches the state";
        EXPECT_EQ(StackSize(), c.openAfter ? 1u : 0u);

        // The back key is alive again: it closes the popup that stayed open.
        if (c.openAfter) {
            PressBack();
            EXPECT_FALSE(popup.IsPopupActive());
            Settle();
            EXPECT_FALSE(PopupBase::AlredyTriggerClose);
        }
        popup.Owner().Destroy();
        Frames(1);
    }
}

TEST_F(PopupStackTest, TheBackKeyClosesOnlyTheUpperPopupThenTheLowerOne) {
    Open(*lower);
    Open(*upper);
    ASSERT_EQ(StackSize(), 2u);

    PressBack();
    EXPECT_FALSE(upper->IsPopupActive());
    EXPECT_TRUE(lower->IsPopupActive());
    EXPECT_EQ(Top(), lower);

    // Without this wait the second press would fall into the upper popup's closing and be ignored.
    Settle();
    PressBack();
    EXPECT_FALSE(lower->IsPopupActive());
    EXPECT_EQ(StackSize(), 0u);
}

TEST_F(PopupStackTest, TheBackKeyIsIgnoredWhileAPopupOpensOrCloses) {
    Open(*lower);
    upper->Show();
    PressBack();  // the upper one is still opening
    EXPECT_TRUE(upper->IsPopupActive());
    EXPECT_EQ(StackSize(), 2u);

    Settle();
    PressBack();
    EXPECT_FALSE(upper->IsPopupActive());
    PressBack();  // the upper one is still closing
    EXPECT_TRUE(lower->IsPopupActive());
    EXPECT_EQ(StackSize(), 1u);
}

TEST_F(PopupStackTest, APopupWithoutCloseButtonStaysOpenAndKeepsTheStack) {
    // The back key works through CloseButton, so without one it has nothing to press.
    lower->CloseButton = nullptr;
    Open(*lower);
    PressBack();
    Settle();
    EXPECT_TRUE(lower->IsPopupActive());
    EXPECT_EQ(StackSize(), 1u);  // the screens' own back key stays blocked
}

TEST_F(PopupStackTest, HideAllActivePopupClosesEveryOpenPopup) {
    Open(*lower);
    Open(*upper);
    // The stack is empty before a single frame has run, but both Contents go off later, hence the
    // Settle before looking at them.
    PopupBase::HideAllActivePopup();
    EXPECT_EQ(StackSize(), 0u);
    EXPECT_FALSE(lower->IsPopupActive());
    EXPECT_FALSE(upper->IsPopupActive());
    Settle();
    EXPECT_FALSE(lower->Owner().Find("Content")->ActiveSelf());
    EXPECT_FALSE(upper->Owner().Find("Content")->ActiveSelf());
}

TEST_F(PopupStackTest, TappingTheCloseButtonAgainWhileClosingRunsItsActionOnce) {
    int presses = 0;
    lower->SetButtonListener([&] { ++presses; });
    Open(*lower);
    engine::SceneObject& button = lower->CloseButton->Owner();
    // Tap handles its events without running a frame, so the first two taps share one frame and
    // the third comes two frames later, during the closing. The first already makes the button
    // non-interactable.
    Tap(button);
    Tap(button);
    Frames(2);
    Tap(button);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(lower->CloseButton->Interactable());
    EXPECT_EQ(StackSize(), 0u);

    // Opening makes the buttons usable again.
    Settle();
    Open(*lower);
    // The listener set before the first opening is still in place, so presses goes from 1 to 2.
    Tap(button);
    EXPECT_EQ(presses, 2);
}

TEST_F(PopupStackTest, TheDimmingLayerKeepsTapsOffWhatLiesBeneath) {
    Open(*lower);
    Open(*upper);
    int lowerPresses = 0;
    lower->SetButtonListener([&] { ++lowerPresses; });
    // Both popups' buttons sit on the same spot: the tap lands on the upper one.
    Tap(lower->CloseButton->Owner());
    EXPECT_EQ(lowerPresses, 0);
    EXPECT_FALSE(upper->IsPopupActive());
}

TEST_F(PopupStackTest, DestroyingAPopupRemovesTheTopEntry) {
    Open(*lower);
    Open(*upper);
    // Destroyed while open and without a Close, so the entry has to leave the stack through the
    // destruction itself.
    upper->Owner().Destroy();
    Frames(1);  // the destruction call comes at the end of the frame
    EXPECT_EQ(StackSize(), 1u);
    EXPECT_EQ(Top(), lower);
}

}  // namespace
