/*
 * Runs the guided tutorial on the home screen by taps and checks what the player sees at each
 * step. The fixture finds the home screen and the tutorial manager once the panel game is up, and
 * both tests start the tour by tapping the panel's Tutorial entry. The first test notes where
 * Play, Shop and Options sit, walks a table of five steps in order, and then compares the controls
 * with those notes. The second opens the shop first and expects the tour to be refused.
 */
#include <gtest/gtest.h>

#include "PanelGame.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "game/framework/Manager.h"
#include "game/popups/PopupBase.h"
#include "game/popups/Translate.h"
#include "game/screens/HomeUI.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMask.h"

namespace {

using Tromlet::PopupBase;

// The guided tutorial is started from the developer test panel and walked to its end with taps,
// as a developer would.
class TutorialScenarioTest : public scenario::PanelGameTest {
protected:
    TutorialScenarioTest() : PanelGameTest("kv-tutorial") {}

    void SetUp() override {
        PanelGameTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before world is used.
        if (HasFatalFailure()) return;
        home = world->FindFirst<Tromlet::HomeUI>(true);
        ASSERT_NE(home, nullptr);
        tutorial = Tromlet::Manager::GetInstance()->Tutorial.Get();
        ASSERT_NE(tutorial, nullptr);
    }

    Tromlet::HomeUI* home = nullptr;
    Tromlet::TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialScenarioTest, TheTourHighlightsPlayShopAndOptionsInTurnAndSendsThemHome) {
    struct Home {
        engine::SceneObject* control;
        engine::SceneObject* parent;
        int index;
        engine::Vec2 position;
    };
    // Noted before the tour starts, because a step moves its control to another parent. The order
    // Play, Shop, Options is relied on below, where homes[0] to homes[2] are read by index.
    std::vector<Home> homes;
    for (engine::Button* b : {home->Play.Get(), home->Shop.Get(), home->Setting.Get()}) {
        engine::SceneObject& o = b->Owner();
        homes.push_back({&o, o.Parent(), o.SiblingIndex(), o.Get<engine::LayoutRect>()->AnchoredPosition()});
    }

    TapPanel("Tutorial");
    ASSERT_TRUE(tutorial->IsInitialize());
    Tromlet::TutorialBox& box = *tutorial->Box();

    struct Step {
        int step;
        engine::SceneObject* control;  // nullptr: the box alone
        bool waitsForControl;          // a tap on the box does not move it on
    };
    engine::SceneObject* play = homes[0].control;
    engine::SceneObject* shop = homes[1].control;
    engine::SceneObject* options = homes[2].control;
    const Step steps[] = {{1001, nullptr, false},
                          {1002, play, false},
                          {1003, shop, true},
                          {2001, options, false},
                          {2002, play, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.step);
        ASSERT_EQ(tutorial->CurrentStep(), s.step);
        EXPECT_TRUE(box.IsPopupActive());
        EXPECT_EQ(box.Text->Text(), Tromlet::Translate("Tutorial/" + std::to_string(s.step)));
        engine::LayoutRect& mask = *tutorial->Mask()->Rect;
        // Step 1001 points at nothing, so the hole has no size and the arrow is off. The continue
        // also keeps a null control from the checks below.
        if (!s.control) {
            EXPECT_EQ(mask.Size(), (engine::Vec2{0, 0}));
            EXPECT_FALSE(tutorial->Arrow()->Owner().ActiveSelf());
            Tap(box.BoxRect->Owner());
            continue;
        }
        // Lifted onto the tutorial canvas, with the hole and the arrow on it.
        EXPECT_EQ(s.control->Parent(), tutorial->Parent.Get());
        EXPECT_EQ(mask.Size(), s.control->Get<engine::LayoutRect>()->Size());
        EXPECT_EQ(mask.ScreenRect().Center(), s.control->Get<engine::LayoutRect>()->ScreenRect().Center());
        EXPECT_TRUE(tutorial->Arrow()->Owner().ActiveSelf());
        // Only the current control may be away from its parent. At 1003 Shop is lifted, so Play,
        // lifted at 1002, must already be back.
        for (const Home& h : homes) {
            if (h.control != s.control) {
                EXPECT_EQ(h.control->Parent(), h.parent);
            }
        }
        // Steps 1003 and 2002 get two taps: the one on the box must leave CurrentStep as it was,
        // and the one on the control moves the tour on.
        if (s.waitsForControl) {
            Tap(box.BoxRect->Owner());
            EXPECT_EQ(tutorial->CurrentStep(), s.step) << "a tap on the box moved a step that waits for its button";
            Tap(*s.control);
        } else {
            Tap(box.BoxRect->Owner());
        }
        // 2002 is left out because its tap on Play ends the tour and starts the game, which is
        // checked after the loop.
        if (s.step != 2002) {
            // The tap only moved the tour on: no screen opened.
            EXPECT_FALSE(home->InShopUI);
            EXPECT_FALSE(home->InOptionUI);
            EXPECT_FALSE(home->GameStart);
        }
    }

    EXPECT_TRUE(tutorial->IsFinished());
    EXPECT_FALSE(box.IsPopupActive());
    for (const Home& h : homes) {
        SCOPED_TRACE(h.control->Name());
        EXPECT_EQ(h.control->Parent(), h.parent);
        EXPECT_EQ(h.control->SiblingIndex(), h.index);
        EXPECT_EQ(h.control->Get<engine::LayoutRect>()->AnchoredPosition(), h.position);
        // The TutorialTap child must not outlive the tour on any of the three controls.
        EXPECT_EQ(h.control->Find("TutorialTap"), nullptr);
    }
    // The last step's Play does what it says.
    EXPECT_TRUE(home->GameStart);
    EXPECT_EQ(scenario::ErrorLines(*log), std::vector<std::string>{});
}

TEST_F(TutorialScenarioTest, TheTourIsRefusedAwayFromTheHomeScreen) {
    home->ShopClicked();
    Frames(30);
    // Being in the shop is the precondition of the refusal, so the test stops here if it did not
    // open.
    ASSERT_TRUE(home->InShopUI);
    TapPanel("Tutorial");
    EXPECT_TRUE(log->Contains("[TestPanel] tutorial refused"));
    EXPECT_FALSE(tutorial->IsInitialize());
    // A refused tour must leave no trace on the home controls either.
    EXPECT_EQ(home->Play->Owner().Find("TutorialTap"), nullptr);
}

}  // namespace
