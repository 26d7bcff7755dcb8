/*
 * Drives an Animator through whole world frames, 0.25 s each unless stated, and checks the state,
 * clip time, pose and callbacks that result. States hold clips, and transitions join them on
 * integer, boolean and trigger parameters or on exit time. Parameters set by a component during a
 * frame are seen by the transitions of that frame, and the clip of the state entered moves in it
 * too. Mistakes in building states and transitions throw, while a bad name given to Play or to a
 * parameter setter only logs a warning and changes nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AnimStage.h"
#include "engine/anim/Animator.h"

namespace {

using engine::AnimationClip;
using engine::AnimationTimeMode;
using engine::Animator;
using engine::IntTest;
using engine::Vec3;

struct AnimatorFixture : ::testing::Test, animtest::AnimStage {
    Animator& anim = root.Add<Animator>();
};

// --- transitions on parameters ------------------------------------------------------------------

struct ConditionCase {
    const char* name;
    std::function<void(engine::AnimatorTransition&)> condition;
    // Sets parameters before the frame runs; the empty one leaves Close at its initial false,
    // which already satisfies WhenBool false.
    std::function<void(Animator&)> set;
    bool moves;
};

// Conditions on one transition are combined with and: the case that meets only the Event condition
// stays in Idle. Greater is strict, so 2 does not pass a test for greater than 2.
TEST_F(AnimatorFixture, TransitionsFollowIntegerAndBooleanConditions) {
    const ConditionCase cases[] = {
        {"int equals, met", [](auto& t) { t.WhenInt("Event", IntTest::Equals, 1); }, [](Animator& a) { a.SetInteger("Event", 1); }, true},
        {"int equals, not met", [](auto& t) { t.WhenInt("Event", IntTest::Equals, 1); }, [](Animator& a) { a.SetInteger("Event", -1); }, false},
        {"int not equal", [](auto& t) { t.WhenInt("Event", IntTest::NotEqual, 0); }, [](Animator& a) { a.SetInteger("Event", -1); }, true},
        {"int greater, equal value", [](auto& t) { t.WhenInt("Event", IntTest::Greater, 2); }, [](Animator& a) { a.SetInteger("Event", 2); }, false},
        {"int greater", [](auto& t) { t.WhenInt("Event", IntTest::Greater, 2); }, [](Animator& a) { a.SetInteger("Event", 3); }, true},
        {"int less", [](auto& t) { t.WhenInt("Event", IntTest::Less, 0); }, [](Animator& a) { a.SetInteger("Event", -1); }, true},
        {"bool true", [](auto& t) { t.WhenBool("Close", true); }, [](Animator& a) { a.SetBool("Close", true); }, true},
        {"bool false, still false", [](auto& t) { t.WhenBool("Close", false); }, [](Animator&) {}, true},
        {"bool false, set true", [](auto& t) { t.WhenBool("Close", false); }, [](Animator& a) { a.SetBool("Close", true); }, false},
        {"both, one met", [](auto& t) { t.WhenInt("Event", IntTest::Equals, 1).WhenBool("Close", true); }, [](Animator& a) { a.SetInteger("Event", 1); }, false},
        {"both, both met", [](auto& t) { t.WhenInt("Event", IntTest::Equals, 1).WhenBool("Close", true); }, [](Animator& a) { a.SetInteger("Event", 1); a.SetBool("Close", true); }, true},
    };
    for (const ConditionCase& c : cases) {
        // A fresh stage per case keeps parameters and state from carrying over; the fixture's own
        // objects stay unused here.
        animtest::AnimStage stage;
        auto& a = stage.root.Add<Animator>();
        a.AddInteger("Event");
        a.AddBool("Close");
        // The first state added becomes the starting one, so the order of these two calls matters.
        a.AddState("Idle", animtest::Ramp("Idle", 1, true));
        a.AddState("Next", animtest::Ramp("Next", 1));
        c.condition(a.AddTransition("Idle", "Next"));
        c.set(a);
        stage.Frames(1);
        EXPECT_EQ(a.CurrentStateName(), c.moves ? "Next" : "Idle") << c.name;
    }
}

TEST_F(AnimatorFixture, ATriggerIsUsedUpByTheTransitionThatTakesIt) {
    anim.AddTrigger("SetActive");
    anim.AddState("Hidden", animtest::Ramp("Hidden", 1));
    anim.AddState("Shown", animtest::Ramp("Shown", 1));
    anim.AddState("Spun", animtest::Ramp("Spun", 1));
    anim.AddTransition("Hidden", "Shown").WhenTrigger("SetActive");
    anim.AddTransition("Shown", "Spun").WhenTrigger("SetActive");

    Frames(2);
    EXPECT_EQ(anim.CurrentStateName(), "Hidden");
    anim.SetTrigger("SetActive");
    // Three frames give the second transition two more chances to fire; it would reach Spun if the
    // trigger were still set.
    Frames(3);
    EXPECT_EQ(anim.CurrentStateName(), "Shown");  // one trigger, one transition
    EXPECT_FALSE(anim.IsTriggerSet("SetActive"));

    // A trigger no transition can use yet waits; a reset one is gone.
    anim.SetTrigger("SetActive");
    anim.ResetTrigger("SetActive");
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "Shown");
    anim.SetTrigger("SetActive");
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "Spun");
}

TEST_F(AnimatorFixture, AnyStateTransitionEntersOnceAndRestartsOnlyWhenAllowed) {
    anim.AddInteger("Event");
    anim.AddState("Closed", animtest::Ramp("Closed", 1));
    anim.AddState("Open", animtest::Ramp("Open", 1));
    anim.AddAnyStateTransition("Open").WhenInt("Event", IntTest::Equals, 1);
    anim.AddAnyStateTransition("Closed").WhenInt("Event", IntTest::Equals, -1).AllowReenter();

    anim.SetInteger("Event", 1);
    // Event stays 1 for both frames, yet Open is not entered again while it is current, so 0.25 +
    // 0.25 s gives 0.5.
    Frames(2);
    EXPECT_EQ(anim.CurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.5f);  // entered once, then kept playing

    anim.SetInteger("Event", -1);
    // With re-entry allowed, each frame starts Closed over and then plays 0.25 s, so the time
    // never gets beyond 0.25 while Event stays -1.
    Frames(2);
    EXPECT_EQ(anim.CurrentStateName(), "Closed");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.25f);  // re-entered on every frame
}

TEST_F(AnimatorFixture, ParameterSetDuringTheFrameActsThatFrame) {
    struct Opener : engine::Component {
        Animator* anim = nullptr;
        void OnFrame() override { anim->SetInteger("Event", 1); }
    };
    anim.AddInteger("Event");
    anim.AddState("Closed", animtest::Ramp("Closed", 1));
    anim.AddState("Open", animtest::Ramp("Open", 1));
    anim.AddTransition("Closed", "Open").WhenInt("Event", IntTest::Equals, 1);
    // This object is created after the one with the Animator, yet its change must count in the
    // same frame, so the Animator cannot settle its transitions before this OnFrame call.
    world.CreateObject("Opener").Add<Opener>().anim = &anim;
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(root.GetTransform().LocalPosition().x, 0.25f);  // and its clip moved already
}

// --- clip ends and exit time --------------------------------------------------------------------

TEST_F(AnimatorFixture, ExitTimeTransitionFollowsTheClipEndInTheSameFrame) {
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    // A single key holds x at 7 for the whole clip, a value Intro cannot reach, so the pose tells
    // which state wrote last.
    idle->AddPosition("", {{0, {7, 0, 0}}});
    anim.AddState("Intro", animtest::Ramp("Intro", 1.0f));
    anim.AddState("Idle", idle);
    anim.AddTransition("Intro", "Idle").AfterExitTime(1.0f);
    std::vector<std::string> ends;
    anim.AddClipEndListener([&](const std::string& state) { ends.push_back(state); });

    Frames(3);
    EXPECT_EQ(anim.CurrentStateName(), "Intro");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.75f);
    // The fourth frame brings Intro to 1 s: its end is reported, the exit-time condition is met
    // and Idle writes its pose, all before the frame returns.
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    EXPECT_EQ(root.GetTransform().LocalPosition(), Vec3(7, 0, 0));  // the new state's pose, at once
    EXPECT_EQ(ends, std::vector<std::string>{"Intro"});
}

TEST_F(AnimatorFixture, ClipEndIsReportedOncePerEnd) {
    anim.AddInteger("Event");
    anim.AddState("Once", animtest::Ramp("Once", 1.0f));
    anim.AddState("Loop", animtest::Ramp("Loop", 1.0f, true));
    anim.AddTransition("Once", "Loop").WhenInt("Event", IntTest::Equals, 1);
    std::vector<std::string> ends;
    anim.AddClipEndListener([&](const std::string& state) { ends.push_back(state); });

    Frames(12);  // 3 s on a clip of 1 s that does not loop: one end, then it holds
    EXPECT_EQ(ends, std::vector<std::string>{"Once"});
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 3.0f);
    EXPECT_FLOAT_EQ(root.GetTransform().LocalPosition().x, 1.0f);

    anim.SetInteger("Event", 1);
    // The ends at 1 s and 2 s are reported, and 2.5 s leaves the pose halfway through the third
    // time round, at x = 0.5.
    Frames(10);  // 2.5 s of a looping clip
    EXPECT_EQ(ends, (std::vector<std::string>{"Once", "Loop", "Loop"}));
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 2.5f);
    EXPECT_FLOAT_EQ(anim.ClipLength() * anim.NormalizedTime(), 2.5f);  // seconds played, past the length
    EXPECT_FLOAT_EQ(root.GetTransform().LocalPosition().x, 0.5f);
    world.Frame(2.0f);  // one long frame crosses two ends
    // From 2.5 s to 4.5 s the loop ends at 3 and 4, which makes 3 + 2 = 5.
    EXPECT_EQ(ends.size(), 5u);
}

TEST_F(AnimatorFixture, ClipEventsReachListenersWithTheirArgument) {
    auto open = animtest::Ramp("Open", 0.5f);
    open->AddEvent(0.5f, "Sync", "opened");
    anim.AddState("Open", open);
    std::vector<std::string> heard;
    anim.AddEventListener([&](const engine::AnimationEvent& e) { heard.push_back(e.name + ":" + e.argument); });
    // The event lies exactly at the clip's end. It fires when 0.5 s is reached and not again
    // during the remaining 1 s, since the clip does not loop.
    Frames(6);
    EXPECT_EQ(heard, std::vector<std::string>{"Sync:opened"});
}

TEST_F(AnimatorFixture, AListenerThatPlaysAnotherStateEndsTheRestOfTheFrame) {
    anim.AddState("Open", animtest::Ramp("Open", 0.25f, true));
    anim.AddState("Shut", animtest::Ramp("Shut", 1.0f));
    int calls = 0;
    anim.AddClipEndListener([&](const std::string& state) {
        ++calls;
        // Play is called here while the Animator is still reporting the frame's clip ends, so it
        // has to notice the change of state and drop the ends that are left.
        if (state == "Open") anim.Play("Shut");
    });
    anim.AddClipEndListener([&](const std::string&) { ++calls; });
    world.Frame(0.5f);  // crosses two loop ends; only the first is told, to both listeners
    EXPECT_EQ(anim.CurrentStateName(), "Shut");
    EXPECT_EQ(calls, 2);
    // Shut starts from 0: the time left over from the long frame is not passed on to it.
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.0f);
}

// --- the popup case ---------------------------------------------------------------------------------

// Open and close driven by "Event" 1 and -1, with a call at the end of each, as a popup is built.
TEST_F(AnimatorFixture, PopupOpensAndClosesAndSyncsAfterEachWhilePaused) {
    auto& fade = overlay.Add<animtest::Fade>();
    auto closed = std::make_shared<AnimationClip>("Closed", 0.0f);
    closed->AddScale("Panel", {{0, Vec3::Zero()}}).AddActive("Panel/Overlay", {{0, false}});
    auto open = std::make_shared<AnimationClip>("Open", 0.5f);
    open->AddScale("Panel", {{0, Vec3::Zero()}, {0.5f, Vec3::One()}})
        .AddActive("Panel/Overlay", {{0, true}})
        .AddAlpha("Panel/Overlay", {{0, 0.0f}, {0.5f, 1.0f}});
    auto close = std::make_shared<AnimationClip>("Close", 0.5f);
    close->AddScale("Panel", {{0, Vec3::One()}, {0.5f, Vec3::Zero()}})
        .AddAlpha("Panel/Overlay", {{0, 1.0f}, {0.5f, 0.0f}})
        .AddActive("Panel/Overlay", {{0, true}, {0.5f, false}});
    // Starting at -1 keeps Closed from being left at once, since both ways into Open need 1.
    anim.AddInteger("Event", -1);
    anim.AddState("Closed", closed);
    anim.AddState("Open", open);
    anim.AddState("Close", close);
    anim.AddTransition("Closed", "Open").WhenInt("Event", IntTest::Equals, 1);
    // Nothing leads back to Closed, so after the first closing the popup rests in Close, and this
    // transition is what lets it open again.
    anim.AddTransition("Close", "Open").WhenInt("Event", IntTest::Equals, 1);
    anim.AddTransition("Open", "Close").WhenInt("Event", IntTest::Equals, -1);
    anim.SetTimeMode(AnimationTimeMode::Unscaled);
    int syncs = 0;
    // The zero-length Closed clip ends too and must not count; adding the comparison adds 0 or 1.
    anim.AddClipEndListener([&](const std::string& state) { syncs += state != "Closed"; });

    Frames(1);
    EXPECT_FALSE(overlay.ActiveSelf());
    world.GetTime().SetTimeScale(0);  // the game is paused under the popup
    anim.SetInteger("Event", 1);
    // A quarter second of a half-second clip puts scale and alpha at 0.5, which also shows that
    // the clip moved despite the zero time scale.
    Frames(1);
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_FLOAT_EQ(fade.alpha, 0.5f);
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(syncs, 0);
    // The clip ends on the first of these three frames; the other two hold the pose and must not
    // report again.
    Frames(3);
    EXPECT_EQ(syncs, 1);
    EXPECT_FLOAT_EQ(fade.alpha, 1.0f);

    anim.SetInteger("Event", -1);
    // Two frames are the whole 0.5 s of Close, so its last key has switched the overlay off and
    // the scale is back to zero.
    Frames(2);
    EXPECT_EQ(anim.CurrentStateName(), "Close");
    EXPECT_EQ(syncs, 2);
    EXPECT_FALSE(overlay.ActiveSelf());
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vec3::Zero());
}

// --- when it advances -----------------------------------------------------------------------------

TEST_F(AnimatorFixture, TimeScaleZeroFreezesOnlyAScaledAnimator) {
    struct Case {
        AnimationTimeMode mode;
        float expected;
    } cases[] = {{AnimationTimeMode::Scaled, 0.25f}, {AnimationTimeMode::Unscaled, 0.75f}};
    for (const Case& c : cases) {
        animtest::AnimStage stage;
        auto& a = stage.root.Add<Animator>();
        a.AddState("Run", animtest::Ramp("Run", 1.0f));
        a.SetTimeMode(c.mode);
        // One frame at normal speed gives 0.25. The two paused frames add 0.5 only to the unscaled
        // Animator, hence 0.75.
        stage.Frames(1);
        stage.world.GetTime().SetTimeScale(0);
        stage.Frames(2);
        EXPECT_FLOAT_EQ(a.NormalizedTime(), c.expected);
        EXPECT_FLOAT_EQ(stage.root.GetTransform().LocalPosition().x, c.expected);
    }
}

TEST_F(AnimatorFixture, DisabledAnimatorNeitherAdvancesNorWrites) {
    anim.AddTrigger("Go");
    anim.AddState("Run", animtest::Ramp("Run", 1.0f));
    anim.AddState("Done", animtest::Ramp("Done", 1.0f));
    anim.AddTransition("Run", "Done").WhenTrigger("Go");
    Frames(1);
    anim.SetEnabled(false);
    // Parameters can still be set while disabled; the trigger is kept and used on the first frame
    // after enabling.
    anim.SetTrigger("Go");
    root.GetTransform().SetLocalPosition({5, 0, 0});  // someone else moves it meanwhile
    Frames(4);
    EXPECT_EQ(anim.CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.25f);
    EXPECT_EQ(root.GetTransform().LocalPosition(), Vec3(5, 0, 0));

    anim.SetEnabled(true);  // goes on from where it was, with the trigger still waiting
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "Done");
}

TEST_F(AnimatorFixture, DefaultStateAndPlay) {
    EXPECT_EQ(anim.CurrentStateName(), "");
    EXPECT_EQ(anim.CurrentClip(), nullptr);
    auto speedy = animtest::Ramp("Speedy", 2.0f);
    anim.AddState("First", animtest::Ramp("First", 1.0f));
    anim.AddState("Speedy", speedy, 2.0f);
    EXPECT_EQ(anim.CurrentStateName(), "First");
    // Before any frame has run, changing the default also changes the current state.
    anim.SetDefaultState("Speedy");
    EXPECT_EQ(anim.CurrentClip(), speedy.get());
    Frames(1);
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.25f);  // 0.25 s at twice the speed on a 2 s clip
    EXPECT_FLOAT_EQ(anim.ClipLength(), 2.0f);

    // Play takes effect at once, with the time back at 0, without waiting for a frame.
    anim.Play("First");
    EXPECT_EQ(anim.CurrentStateName(), "First");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.0f);
}

// --- bad input --------------------------------------------------------------------------------------

TEST_F(AnimatorFixture, BadNamesAreLoggedAndChangeNothing) {
    anim.AddInteger("Event", 3);
    anim.AddState("Idle", animtest::Ramp("Idle", 1.0f));
    // Capturing starts after the setup, so the count of 4 is one warning for each of the bad calls
    // below.
    engine::LogCapture log;
    anim.Play("Missing");
    anim.SetInteger("Evnet", 1);
    anim.SetBool("Event", true);  // an integer, not a boolean
    anim.SetTrigger("Event");
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    EXPECT_EQ(anim.GetInteger("Event"), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains("no state 'Missing'"));
    EXPECT_TRUE(log.Contains("Root"));  // names the object
}

TEST_F(AnimatorFixture, BuildingMistakesThrow) {
    anim.AddInteger("Event");
    anim.AddState("Idle", animtest::Ramp("Idle", 1.0f));
    // Each call is wrapped so that it runs only inside EXPECT_THROW. A condition must name a
    // declared parameter of the matching type: Event is an integer, so WhenBool on it is refused.
    std::function<void()> mistakes[] = {
        [&] { anim.AddState("Idle", animtest::Ramp("Idle", 1.0f)); },
        [&] { anim.AddState("NoClip", nullptr); },
        [&] { anim.AddState("Backwards", animtest::Ramp("B", 1.0f), -1.0f); },
        [&] { anim.AddInteger("Event"); },
        [&] { anim.AddTransition("Idle", "Nowhere"); },
        [&] { anim.AddTransition("Nowhere", "Idle"); },
        [&] { anim.AddTransition("Idle", "Idle").WhenBool("Event", true); },
        [&] { anim.AddTransition("Idle", "Idle").WhenTrigger("Fire"); },
        [&] { anim.SetDefaultState("Nowhere"); },
    };
    for (auto& mistake : mistakes) EXPECT_THROW(mistake(), std::invalid_argument);
}

}  // namespace
