/*
 * Runs a table of popups through one cycle: tap the panel button, check that the expected popup is
 * the sole entry on PopupBase::PopupStack with its Content showing, press back, then check that
 * both are cleared. The stack is static state shared by the rows, so a popup left open by one row
 * fails the size check of the next. A second test opens one popup and reads its labels.
 */
#include <gtest/gtest.h>

#include "PanelGame.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "game/data/LocalSave.h"
#include "game/framework/Manager.h"
#include "game/popups/PopupManager.h"
#include "game/scenes/GameScenes.h"

namespace {

using Tromlet::PopupBase;

// Each popup is opened from the developer test panel and dismissed with the back key where the
// popup allows it.
class PopupScenarioTest : public scenario::PanelGameTest {
protected:
    PopupScenarioTest() : PanelGameTest("kv-popups") {}
};

TEST_F(PopupScenarioTest, EachPopupOpensFromThePanelAndTheBackKeyClosesThoseThatAllowIt) {
    Tromlet::PopupManager& popups = *Tromlet::Manager::GetInstance()->Popup;
    ASSERT_NE(popups.Canvas(), nullptr);
    struct Case {
        const char* button;
        const char* address;
        bool backKeyCloses;
        const char* answer;  // the button that answers a popup the back key cannot close
    };
    // The answer path is read only when backKeyCloses is false, so null is fine in the other rows;
    // it is resolved from the popup's own object, not from the canvas.
    const Case cases[] = {{"Info", "PopupInfo", true, nullptr},
                          {"Selection", "PopupSelection", true, nullptr},
                          {"Notification", "PopupNotification", true, nullptr},
                          {"Conflict", "PopupConflict", false, "Content/Window/Panel/ButtonServer"},
                          {"Consent", "PopupConsent", false, "Content/Window/Panel/AgreeButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Looked up before the tap, so the popup's object must already exist under the canvas
        // while closed; its Content child is what shows or hides.
        engine::SceneObject& popup = *popups.Canvas()->Find(c.address);
        TapPanel(c.button);
        ASSERT_EQ(PopupBase::PopupStack.size(), 1u);
        EXPECT_EQ(&PopupBase::PopupStack.back()->Owner(), &popup);
        EXPECT_TRUE(popup.Find("Content")->ActiveInHierarchy());

        PressBack();
        if (c.backKeyCloses) {
            EXPECT_TRUE(PopupBase::PopupStack.empty());
        } else {
            // Back must leave the popup in place. For Conflict, a press and release at the centre
            // of ButtonServer then answers it, and 30 frames pass before the stack is checked.
            ASSERT_EQ(PopupBase::PopupStack.size(), 1u);
            engine::Vec2 at = popup.Find(c.answer)->Get<engine::LayoutRect>()->ScreenRect().Center();
            events->InjectPointer(at, true);
            events->InjectPointer(at, false);
            Frames(30);
            EXPECT_TRUE(PopupBase::PopupStack.empty());
        }
        EXPECT_FALSE(PopupBase::AlredyTriggerClose);
        EXPECT_FALSE(popup.Find("Content")->ActiveInHierarchy());
    }
    // These lines tie the Conflict and Consent taps to the answers they gave, which an empty stack
    // alone would not show.
    EXPECT_TRUE(log->Contains("[TestPanel] conflict: server taken"));
    EXPECT_TRUE(log->Contains("[TestPanel] consent given"));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(PopupScenarioTest, TheSampleInformationReadsFromTheGamesPhraseTable) {
    TapPanel("Info");
    Tromlet::PopupInfo& info = *world->FindFirst<Tromlet::PopupInfo>();
    // Title and button are pinned to exact wording, while the body may be reworded as long as it
    // is not empty.
    EXPECT_EQ(info.TitleText->Text(), "No connection");
    EXPECT_FALSE(info.InfoText->Text().empty());
    EXPECT_EQ(info.CloseButtonText->Text(), "OK");
}

}  // namespace
