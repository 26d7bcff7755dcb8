#include <string>

#include <gtest/gtest.h>

#include "game/net/RequestData.h"
#include "game/popups/PopupPolicy.h"
#include "game/popups/PopupTemplates.h"
#include "game/widgets/MenuSelector.h"
#include "tests/game/popups/PopupTestWorld.h"

namespace {

using namespace Tromlet;

struct PopupPolicyTest : popup_test::PopupWorld {
    PopupPolicy* popup = nullptr;
    PopupPolicyTest() {
        UsePhrases(R"("PopupTitle/PrivacyPolicy": "Privacy policy", "Popup/Ok": "OK")");
        RegisterPopupTemplates(world);
        popup = &Make<PopupPolicy>("PopupPolicy");
        Frames(2);
    }
};

std::string LongPolicy() {
    std::string text;
    for (int line = 0; line < 60; ++line)
        text += (line ? "\n\n" : "") + std::string("Paragraph ") + std::to_string(line) + " of how we keep your data.";
    return text;
}

// Empty text keeps the popup shut and its text as it
// was; text opens the popup, back at the top, with the content grown to the whole text.
TEST_F(PopupPolicyTest, OpensOnlyForTextAndShowsItFromTheTop) {
    struct Case {
        std::string content;
        bool opens;
    };
    for (const Case& c : {Case{"", false}, Case{"Short policy.", true}, Case{LongPolicy(), true}}) {
        SCOPED_TRACE(c.content.substr(0, 20));
        if (popup->IsPopupActive()) {
            popup->Close();
            Settle();
        }
        std::string before = popup->TextSize->Text->Text();
        popup->Scroll->SetVerticalNormalizedPosition(0);
        PolicyReturnData answer;
        answer.content = c.content;
        popup->ShowText(answer.content);
        Settle();
        EXPECT_EQ(popup->IsPopupActive(), c.opens);
        EXPECT_EQ(popup->TextSize->Text->Text(), c.opens ? c.content : before);
        if (!c.opens) continue;
        // A text shorter than the view has nowhere to scroll.
        if (popup->Scroll->content->Height() > popup->Scroll->viewport->Height()) {
            EXPECT_NEAR(popup->Scroll->VerticalNormalizedPosition(), 1, 1e-3f);
        }
        EXPECT_GE(popup->TextSize->Rect->Height(), popup->TextSize->Text->PreferredHeight() - 1);
    }
    EXPECT_GT(popup->Scroll->content->Height(), popup->Scroll->viewport->Height());
}

// The served text is wrapped for a wide page; the popup wraps it to its own width instead.
TEST_F(PopupPolicyTest, SingleLineBreaksOfTheServedTextJoinAndParagraphsStay) {
    struct Case {
        const char* served;
        const char* shown;
    };
    for (const Case& c : {Case{"We keep your\nrecord here.\n\nAsk us.\n", "We keep your record here.\n\nAsk us."},
                          Case{"We keep your\r\nrecord here.\r\n\r\nAsk us.\r\n", "We keep your record here.\n\nAsk us."}}) {
        SCOPED_TRACE(c.served);
        PolicyReturnData answer;
        answer.content = c.served;
        popup->ShowText(answer.content);
        EXPECT_EQ(popup->TextSize->Text->Text(), c.shown);
    }
}

// On a TV the close button is selected and marked when the text arrives, Up and Down move
// through the text a good part of a view at a time and stop at its ends, and confirm closes.
TEST_F(PopupPolicyTest, OnATvTheRemoteScrollsTheTextAndConfirmCloses) {
    UseGameScreen(true);
    PolicyReturnData answer;
    answer.content = LongPolicy();
    popup->ShowText(answer.content);
    Settle();
    auto* close = popup->CloseButton->Owner().Get<MenuSelector>();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->IsSelectActive());
    EXPECT_TRUE(close->SelectObject->ActiveInHierarchy());

    engine::ScrollView& scroll = *popup->Scroll;
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1, 1e-3f);
    Press(engine::Key::Up);  // already at the top
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1, 1e-3f);
    Press(engine::Key::Down);
    const float afterOne = scroll.VerticalNormalizedPosition();
    EXPECT_LT(afterOne, 1);
    EXPECT_GT(afterOne, 0) << "one press is less than the whole text";
    // The text moved by more than half a view: reading on needs few presses.
    const float hidden = scroll.content->Height() - scroll.viewport->Height();
    EXPECT_GT((1 - afterOne) * hidden, scroll.viewport->Height() * 0.5f);
    for (int i = 0; i < 40; ++i) Press(engine::Key::Down);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 1e-3f);
    Press(engine::Key::Up);
    EXPECT_GT(scroll.VerticalNormalizedPosition(), 0);
    EXPECT_TRUE(close->IsSelectActive()) << "scrolling leaves the selection where it is";

    Press(engine::Key::ControllerButton0);
    EXPECT_FALSE(popup->IsPopupActive());
    EXPECT_TRUE(PopupBase::PopupStack.empty());
}

// Off a TV the keys leave the text alone.
TEST_F(PopupPolicyTest, OnAPhoneTheArrowKeysDoNotScroll) {
    UseGameScreen(false);
    PolicyReturnData answer;
    answer.content = LongPolicy();
    popup->ShowText(answer.content);
    Settle();
    Press(engine::Key::Down);
    EXPECT_NEAR(popup->Scroll->VerticalNormalizedPosition(), 1, 1e-3f);
}

}  // namespace
