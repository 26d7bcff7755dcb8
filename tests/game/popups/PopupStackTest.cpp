#include <gtest/gtest.h>

#include "game/popups/PopupInfo.h"
#include "game/popups/PopupTemplates.h"
#include "tests/game/popups/PopupTestWorld.h"

namespace {

using Tromlet::PopupBase;
using Tromlet::PopupInfo;

struct PopupStackTest : popup_test::PopupWorld {
    PopupInfo* lower = nullptr;
    PopupInfo* upper = nullptr;

    PopupStackTest() {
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
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ASSERT_FALSE(content.ActiveSelf()) << "frame " << i;
    }
    EXPECT_EQ(syncs, 1);
    EXPECT_FALSE(PopupBase::AlredyTriggerClose);

    Open(*lower);
    lower->Close();
    Settle();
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
    lower->Close();
    Frames(int(Tromlet::PopupLook::CLOSE_SECONDS / kFrame) - 2);
    EXPECT_TRUE(PopupBase::AlredyTriggerClose) << "the interrupted opening reported back";
    Settle();
    EXPECT_EQ(syncs, 1);
    EXPECT_FALSE(PopupBase::AlredyTriggerClose);
    EXPECT_FALSE(lower->Owner().Find("Content")->ActiveSelf());
}

TEST_F(PopupStackTest, TheBackKeyClosesOnlyTheUpperPopupThenTheLowerOne) {
    Open(*lower);
    Open(*upper);
    ASSERT_EQ(StackSize(), 2u);

    PressBack();
    EXPECT_FALSE(upper->IsPopupActive());
    EXPECT_TRUE(lower->IsPopupActive());
    EXPECT_EQ(Top(), lower);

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
    upper->Owner().Destroy();
    Frames(1);  // the destruction call comes at the end of the frame
    EXPECT_EQ(StackSize(), 1u);
    EXPECT_EQ(Top(), lower);
}

}  // namespace
