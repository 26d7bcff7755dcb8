#include <string>

#include <gtest/gtest.h>

#include "game/net/RequestData.h"
#include "game/popups/PopupPolicy.h"
#include "game/popups/PopupTemplates.h"
#include "tests/game/popups/PopupTestWorld.h"

namespace {

using namespace Tromlet;

struct PopupPolicyTest : popup_test::PopupWorld {
    PopupPolicy* popup = nullptr;
    PopupPolicyTest() {
        UsePhrases(R"("Option/PrivacyPolicy": "Privacy policy", "Popup/Ok": "OK")");
        RegisterPopupTemplates(world);
        popup = &Make<PopupPolicy>("PopupPolicy");
        Frames(2);
    }
};

std::string LongPolicy() {
    std::string text;
    for (int line = 0; line < 60; ++line) text += "Paragraph " + std::to_string(line) + " of how we keep your data.\n\n";
    return text;
}

// An empty answer, also what a failed request hands back, keeps the popup shut and its text as it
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
        popup->OnPolicy(answer);
        Settle();
        EXPECT_EQ(popup->IsPopupActive(), c.opens);
        EXPECT_EQ(popup->TextSize->Text->Text(), c.opens ? c.content : before);
        if (!c.opens) continue;
        // A text shorter than the view has nowhere to scroll.
        if (popup->Scroll->content->Height() > popup->Scroll->viewport->Height())
            EXPECT_NEAR(popup->Scroll->VerticalNormalizedPosition(), 1, 1e-3f);
        EXPECT_GE(popup->TextSize->Rect->Height(), popup->TextSize->Text->PreferredHeight() - 1);
    }
    EXPECT_GT(popup->Scroll->content->Height(), popup->Scroll->viewport->Height());
}

}  // namespace
