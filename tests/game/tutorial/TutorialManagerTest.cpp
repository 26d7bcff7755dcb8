/*
 * Drives the tutorial's step counter and checks where it stands, whom it tells and what it hides.
 * A step is its section times 1000 plus its pace, and the section table holds the number of paces
 * of each section. NextStep advances whatever the step, CheckNextStep is refused for steps on the
 * exclude list, and CheckTriggerStep advances when the trigger equals the current step. Change
 * listeners run inside the advancing call, while step hooks run on a later frame. The manager
 * begins uninitialised, so a test can swap the tables before it calls Initialize.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/data/DataStatic.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialCheckTrigger.h"
#include "game/tutorial/TutorialHighlight.h"
#include "game/tutorial/TutorialMask.h"
#include "game/tutorial/TutorialOverlay.h"
#include "tests/game/tutorial/TutorialTestWorld.h"

namespace {

using Tromlet::Enum;
using Tromlet::TutorialManager;

class TutorialManagerTest : public TutorialTestWorld {
protected:
    // Puts a new table in the static data, with the shipped exclude list and the given section
    // counts. Call it before Initialize, which picks the first step from the table. The fixture's
    // tables pointer still shows the shipped data afterwards, because the fixture holds its own
    // reference to it.
    void UseSections(std::vector<int32_t> sections) {
        auto data = std::make_shared<Tromlet::GameInitData>();
        data->TutorialExcludeStepArray = tables->TutorialExcludeStepArray;
        data->TutorialSectionStep = std::move(sections);
        Tromlet::DataStatic::GetInstance()->InitData = data;
    }
    // A popup without an animator, as any other popup of the game would be on the stack.
    Tromlet::PopupBase& OtherPopup(const char* name) { return world->CreateObject(name).Add<Tromlet::PopupBase>(); }
};

TEST_F(TutorialManagerTest, StepsRunThroughTheShippedSectionsThenStopAtTheEndStep) {
    // The step numbers in this test follow from these counts, so a change to the shipped table
    // stops the test here and not at a confusing step further on.
    ASSERT_EQ(tables->TutorialSectionStep, (std::vector<int32_t>{3, 2}));
    Initialize();
    std::vector<int> seen{tutorial->CurrentStep()};
    for (int i = 0; i < 5; ++i) {
        // Checked before each advance, so it must be false on 1001 to 2002 and may turn true only
        // on 3001, the first step past the last section.
        EXPECT_FALSE(tutorial->IsFinished());
        tutorial->NextStep();
        seen.push_back(tutorial->CurrentStep());
    }
    EXPECT_EQ(seen, (std::vector<int>{1001, 1002, 1003, 2001, 2002, 3001}));
    EXPECT_TRUE(tutorial->IsFinished());
    EXPECT_EQ(tutorial->CurrentSection(), 3);
    EXPECT_EQ(tutorial->CurrentPace(), 1);

    // The end step lies outside the tables: an error, and nothing changes or is announced.
    int notified = 0;
    // The listener is added after the run, so it counts only the advance from the end step.
    tutorial->OnChangeStep.AddListener([&] { ++notified; });
    engine::LogCapture log;
    tutorial->NextStep();
    EXPECT_EQ(tutorial->CurrentStep(), 3001);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(log.CountContaining("outside the tutorial tables"), 1);
}

TEST_F(TutorialManagerTest, SectionsRollOverToPaceOneWhateverTheirCounts) {
    struct Case {
        std::vector<int32_t> sections;
        std::vector<int> steps;  // from Initialize on
    };
    // Initialize lands where an advance from 1000 would. With {0, 2} pace 0 has already reached
    // the count 0, so the first step is 2001. With {2, 0, 1} step 1002 rolls over to 2001 although
    // section 2 has no paces, 2001 rolls over to 3001, and 4001 lies past the table.
    const Case cases[] = {
        {{0, 2}, {2001, 2002, 3001}},
        {{2, 0, 1}, {1001, 1002, 2001, 3001, 4001}},
        {{1}, {1001, 2001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.sections));
        UseSections(c.sections);
        // The same manager is used for each case; initialising it again returns it to the start of
        // the table just set.
        Initialize();
        std::vector<int> seen{tutorial->CurrentStep()};
        while (seen.size() < c.steps.size()) {
            tutorial->NextStep();
            seen.push_back(tutorial->CurrentStep());
        }
        EXPECT_EQ(seen, c.steps);
    }
}

TEST_F(TutorialManagerTest, AHugePaceCountIsHeldToWhatASectionCanHold) {
    // Pace 1000 of section 1 would be step 2000, which reads as pace 0 of section 2. The count is
    // therefore held to 999: from 1001, 998 advances reach 1999 and the next one rolls over to
    // 2001.
    UseSections({1000});
    Initialize();
    engine::LogCapture log;
    for (int i = 0; i < 998; ++i) tutorial->NextStep();
    EXPECT_EQ(tutorial->CurrentStep(), 1999);
    tutorial->NextStep();
    EXPECT_EQ(tutorial->CurrentStep(), 2001) << "never the pace-0 step 2000";
    // At least one warning is asked for, so the test does not fix how often it is repeated.
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(TutorialManagerTest, NothingMovesBeforeInitialize) {
    int notified = 0;
    tutorial->OnChangeStep.AddListener([&] { ++notified; });
    auto& trigger = world->CreateObject("Trigger").Add<Tromlet::TutorialCheckTrigger>();
    // The current step is 0 before Initialize, so trigger 0 would match it. Only the check for an
    // initialised manager can refuse this one.
    trigger.Triggers = {Enum::TutorialTrigger{0}};
    engine::LogCapture log;
    EXPECT_FALSE(tutorial->CheckNextStep());
    EXPECT_FALSE(tutorial->CheckTriggerStep(Enum::TutorialTrigger{0}));
    trigger.CheckTutorialTrigger();
    tutorial->NextStep();
    tutorial->FromStart();
    EXPECT_EQ(tutorial->CurrentStep(), 1000) << "FromStart sets the start, the advance is refused";
    EXPECT_EQ(notified, 0);
    // Five calls were refused with two errors between them, so at most two of the five report an
    // error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(TutorialManagerTest, ExcludedStepsWaitForATriggerOrAHighlightedControl) {
    Initialize();
    tutorial->NextStep();
    tutorial->NextStep();
    ASSERT_EQ(tutorial->CurrentStep(), 1003);  // excluded in the shipped tables

    // Without an argument the current step, 1003, is tested against the exclude list. 2002 is on
    // the list too, so both calls return false and leave the step alone.
    EXPECT_FALSE(tutorial->CheckNextStep());
    EXPECT_FALSE(tutorial->CheckNextStep(2002));
    EXPECT_EQ(tutorial->CurrentStep(), 1003);
    // The argument alone is tested against the list; the current step is the one that moves.
    EXPECT_TRUE(tutorial->CheckNextStep(1001));
    // 1001 is not on the list, so the call passes, and the advance is made from 1003 and not from
    // 1001: the result is 2001, not 1002.
    EXPECT_EQ(tutorial->CurrentStep(), 2001);

    tutorial->NextStep();
    ASSERT_EQ(tutorial->CurrentStep(), 2002);
    // 2001 is the step just left. A trigger must equal the current step, and one that comes late
    // is ignored like one that comes early.
    EXPECT_FALSE(tutorial->CheckTriggerStep(Enum::TutorialTrigger{2001}));
    EXPECT_EQ(tutorial->CurrentStep(), 2002);
    EXPECT_TRUE(tutorial->CheckTriggerStep(Enum::TutorialTrigger{2002}));
    EXPECT_EQ(tutorial->CurrentStep(), 3001);
}

TEST_F(TutorialManagerTest, TriggersCompareWithTheStepOfTheirTurn) {
    struct Case {
        std::vector<int> triggers;
        int expected;
    };
    // The list is walked once, and each entry is compared with the step as the entries before it
    // left it. For {1002, 1001} the step is 1001, so 1002 fails, then 1001 matches and moves to
    // 1002; the walk does not go back to the first entry. For {1001, 1001} the second entry meets
    // step 1002 and fails.
    const Case cases[] = {
        {{1001, 1002}, 1003},  // advances twice in one call
        {{1002, 1001}, 1002},  // 1002 came too early
        {{1001, 1001}, 1002},
        {{1001, 1002, 1003}, 2001},  // a trigger passes an excluded step
        {{2001}, 1001},
    };
    auto& trigger = world->CreateObject("Trigger").Add<Tromlet::TutorialCheckTrigger>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.triggers));
        // Puts the step back to 1001 for each case, since the manager and the trigger component
        // are shared by them all.
        Initialize();
        trigger.Triggers.clear();
        for (int t : c.triggers) trigger.Triggers.push_back(Enum::TutorialTrigger{t});
        trigger.CheckTutorialTrigger();
        EXPECT_EQ(tutorial->CurrentStep(), c.expected);
    }
}

TEST_F(TutorialManagerTest, TheStepHookRunsOnTheNextFrameAfterTheChangeNotification) {
    std::vector<std::string> order;
    tutorial->OnChangeStep.AddListener([&] { order.push_back("changed to " + std::to_string(tutorial->CurrentStep())); });
    tutorial->SetStepHook(1001, [&] { order.push_back("hook 1001"); });
    tutorial->SetStepHook(1002, [&] { order.push_back("hook 1002"); });
    // The fixture's own Initialize runs one more frame after the load, in which the hook of 1001
    // would already run. Calling the manager directly keeps that moment visible.
    auto task = tutorial->Initialize();
    RunUntilDone(task);
    EXPECT_EQ(order, (std::vector<std::string>{"changed to 1001"})) << "the hook waits for the call to return";
    Frames(1);
    tutorial->NextStep();
    tutorial->NextStep();  // 1003 has no hook: nothing runs for it
    // Both advances were made in one frame, so the hook of 1002 runs when the current step is
    // already 1003. A hook can therefore not take for granted that its step is still the current
    // one.
    Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"changed to 1001", "hook 1001", "changed to 1002", "changed to 1003",
                                               "hook 1002"}));
}

TEST_F(TutorialManagerTest, InitializeLoadsTheAidsOnceAndRestartsFromTheBeginning) {
    // Two calls in the same frame share one load.
    auto first = tutorial->Initialize();
    auto second = tutorial->Initialize();
    RunUntilDone(first);
    RunUntilDone(second);
    EXPECT_TRUE(first.Result());
    EXPECT_TRUE(second.Result());
    // One instance of each shows that the second call joined the load in progress and did not
    // start its own.
    for (const char* address : {"TutorialCanvas", "TutorialBox", "TutorialArrow", "TutorialMask", "TutorialOverlay"})
        EXPECT_EQ(hub->Addressable->InstantiatedCount(address), 1u) << address;
    ASSERT_TRUE(tutorial->Parent);
    // The aids hang on the tutorial canvas, and the canvas hangs on the manager's own object.
    EXPECT_EQ(tutorial->Parent->Parent(), &tutorial->Owner());
    EXPECT_EQ(tutorial->Arrow()->Owner().Parent(), tutorial->Parent.Get());
    EXPECT_EQ(tutorial->Mask()->Owner().Parent(), tutorial->Parent.Get());

    // Moves off the first step, so that 1001 after the second Initialize proves a restart.
    tutorial->NextStep();
    // A popup open at the restart is closed.
    auto& other = OtherPopup("Info");
    other.ActivatePopup();
    Initialize();
    EXPECT_EQ(tutorial->CurrentStep(), 1001);
    EXPECT_TRUE(Tromlet::PopupBase::PopupStack.empty());
    // Still one box after a further Initialize: a restart reuses the aids and resets the step.
    EXPECT_EQ(hub->Addressable->InstantiatedCount("TutorialBox"), 1u);
}

TEST_F(TutorialManagerTest, InitializeFailsForATemplateWithoutItsComponentOrEmptyTables) {
    {
        // Registers the address again with a bare rectangle, so the template can be instantiated
        // but has no arrow component.
        world->RegisterTemplate("TutorialArrow", [](engine::SceneObject& root) { root.Add<engine::LayoutRect>(); });
        auto task = tutorial->Initialize();
        RunUntilDone(task);
        // The failure is kept in the task and comes out of Result(), not out of RunUntilDone. Its
        // message has to name the template at fault.
        try {
            task.Result();
            ADD_FAILURE() << "Initialize succeeded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("'TutorialArrow'"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(tutorial->IsInitialize());
        EXPECT_EQ(tutorial->CurrentStep(), 0);
        EXPECT_NE(tutorial->Box(), nullptr) << "what loaded before the failure stays";
    }
}

TEST_F(TutorialManagerTest, EmptyTablesFailInitialize) {
    // With no sections there is no first step to land on. The aids load before the tables are
    // needed, so the manager counts as initialised while the task throws and the step stays 0.
    UseSections({});
    auto task = tutorial->Initialize();
    RunUntilDone(task);
    EXPECT_THROW(task.Result(), std::out_of_range);
    EXPECT_TRUE(tutorial->IsInitialize());
    EXPECT_EQ(tutorial->CurrentStep(), 0);
}

TEST_F(TutorialManagerTest, AStepChangeHidesEveryAidInOrderAndTakesOnlyTheBoxsOwnStackEntry) {
    Initialize();
    auto& under = OtherPopup("Under");
    under.ActivatePopup();
    Frames(1);
    // The box is closed: a step change leaves the other popup's entry alone.
    tutorial->NextStep();
    ASSERT_EQ(Tromlet::PopupBase::PopupStack.size(), 1u);

    // The box opens between the two other popups, so the stack is Under, box, Over. Closing the
    // box by taking the top entry would remove Over; the right result is Under, Over.
    tutorial->Box()->Show(Tromlet::TutorialBox::Position::Top);
    auto& over = OtherPopup("Over");
    over.ActivatePopup();
    tutorial->Arrow()->Show(*tutorial->Box()->BoxRect);
    tutorial->Overlay()->Show(false);
    // The mask needs some rectangle to frame, and the overlay's own is at hand.
    auto& target = *tutorial->Overlay()->Owner().Get<engine::LayoutRect>();
    tutorial->Mask()->Show(target);
    Frames(20);
    ASSERT_EQ(Tromlet::PopupBase::PopupStack.size(), 3u);

    tutorial->NextStep();
    ASSERT_EQ(Tromlet::PopupBase::PopupStack.size(), 2u);
    EXPECT_EQ(Tromlet::PopupBase::PopupStack[0].Get(), &under);
    EXPECT_EQ(Tromlet::PopupBase::PopupStack[1].Get(), &over);
    EXPECT_FALSE(tutorial->Box()->IsPopupActive());
    EXPECT_FALSE(tutorial->Arrow()->Owner().ActiveSelf());
    EXPECT_FALSE(tutorial->Overlay()->Owner().ActiveSelf());
    // Hiding the mask is seen in its size: the hole shrinks to nothing.
    EXPECT_EQ(tutorial->Mask()->Rect->Size(), (engine::Vec2{0, 0}));
}

TEST_F(TutorialManagerTest, LiftedControlsGoHomeOrGoWithTheirScreenWhenTheSceneChanges) {
    Initialize();
    world->RegisterScene(7, "Next", [](engine::Scene&) {});
    engine::SceneObject& screen = MakeScreen();
    engine::SceneObject& panel = *screen.Find("Panel");
    engine::SceneObject& play = *panel.Find("Play");
    auto& highlight = play.Add<Tromlet::TutorialHighlight>();
    highlight.Parent = &panel;
    highlight.Rect = play.Get<engine::LayoutRect>();
    highlight.Steps = {1002};
    Frames(1);
    tutorial->NextStep();
    // The lift comes one frame after the step change, so two frames are enough for it.
    Frames(2);
    ASSERT_TRUE(highlight.IsLifted());
    // The Ref can be asked whether its object still exists. The plain reference must not be used
    // once the scene has changed.
    engine::Ref<engine::SceneObject> lifted(&play);
    world->LoadScene(7);
    Frames(1);
    EXPECT_FALSE(lifted) << "a control whose screen went away does not stay on the kept tutorial canvas";
}

}  // namespace
