/*
 * Checks how pointer events become touches with phases, tap counts, finger ids and deltas, and
 * when frames and physics steps get to see them. Most tests script gestures into a Rig, refresh
 * its Input at 1/60 s and record what is reported on each frame. The last tests run a whole World
 * instead, because physics steps don't line up with frames: a frame may run none or several. There
 * a component records the first touch from both callbacks, so the two views can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::InputEventType;
using engine::PointerKind;
using engine::ScriptedInputSource;
using engine::TouchPhase;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;

// An input system fed by a script, refreshed frame by frame at a fixed rate.
struct Rig {
    Input input;
    // Owned by the input, which must stay declared above it because the constructor's initializer
    // uses it.
    ScriptedInputSource* script;
    int frame = 0;

    Rig() : script(static_cast<ScriptedInputSource*>(&input.AddSource(std::make_unique<ScriptedInputSource>()))) {}

    // Frame n is refreshed at n / 60 s. Multiplying the counter avoids adding up rounding errors,
    // and the first refresh is at 1/60, not 0.
    void Step() { input.Refresh(++frame * kFrame); }

    // Runs until the given time and returns the tap count of every touch on its Began frame.
    std::vector<int> BeganTapCounts(double until) {
        std::vector<int> counts;
        // Starts from the current frame, so a later call continues the same run and does not see
        // earlier touches again.
        while (frame * kFrame < until) {
            Step();
            for (int i = 0; i < input.TouchCount(); ++i)
                if (input.GetTouch(i).phase == TouchPhase::Began) counts.push_back(input.GetTouch(i).tapCount);
        }
        return counts;
    }
    // The phase of the first touch on each frame until the given time ("-" when none).
    std::vector<std::string> FirstTouchPhases(double until) {
        std::vector<std::string> phases;
        while (frame * kFrame < until) {
            Step();
            phases.push_back(input.TouchCount() ? engine::TouchPhaseName(input.GetTouch(0).phase) : "-");
        }
        return phases;
    }
};

struct TapCase {
    const char* name;
    double secondStart;  // when the second touch lands; the first is a tap at 0.1 s, lifted at 0.15 s
    Vec2 secondPosition;
    std::vector<int> expected;
};

// GoogleTest finds this function by its name and uses it in failure messages, which then show the
// case name instead of raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class TapCounting : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapCounting, SecondTouchContinuesTheSeriesOnlyWhenQuickAndClose) {
    const TapCase& c = GetParam();
    Rig rig;
    rig.script->Tap(0.1, {100, 200});
    // A start of 0 means the case has no second touch.
    if (c.secondStart > 0) rig.script->Tap(c.secondStart, c.secondPosition);
    EXPECT_EQ(rig.BeganTapCounts(2.0), c.expected);
}

// The interval is measured from the first lift at 0.15: a start at 0.44 is 0.29 s later and
// continues the series, while 0.5 is 0.35 s later and starts a new one. For distance, an offset of
// (5, -5) still counts as the same place and 60 units does not.
INSTANTIATE_TEST_SUITE_P(
    Input, TapCounting,
    ::testing::Values(TapCase{"SingleTap", 0, {}, {1}},
                      TapCase{"QuickSecondTapAtTheSamePlace", 0.25, {105, 195}, {1, 2}},
                      TapCase{"SecondTapJustInsideTheInterval", 0.44, {100, 200}, {1, 2}},
                      TapCase{"SecondTapTooLate", 0.5, {100, 200}, {1, 1}},
                      TapCase{"SecondTapTooFarAway", 0.25, {100, 260}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Input, DoubleTapReportsTwoFromBeganThroughEndedAndATripleTapCountsThree) {
    Rig rig;
    rig.script->DoubleTap(0.1, {50, 50});
    std::vector<std::pair<std::string, int>> seen;
    while (rig.frame * kFrame < 0.6) {
        rig.Step();
        if (rig.input.TouchCount())
            seen.push_back({engine::TouchPhaseName(rig.input.GetTouch(0).phase), rig.input.GetTouch(0).tapCount});
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (std::pair<std::string, int>{"Began", 1}));
    EXPECT_EQ(seen.back(), (std::pair<std::string, int>{"Ended", 2}));
    int secondBegan = 0;
    // Starts at 1 because entry 0 is the Began of the first tap. From the second Began on, each
    // recorded frame must report a count of 2, the Ended frame included.
    for (size_t i = 1; i < seen.size(); ++i)
        if (seen[i].first == "Began") {
            EXPECT_EQ(seen[i].second, 2);
            ++secondBegan;
            for (size_t j = i; j < seen.size(); ++j) EXPECT_EQ(seen[j].second, 2) << "frame " << j;
        }
    // Without this check the loop would also pass if the second Began had never been seen.
    EXPECT_EQ(secondBegan, 1);

    Rig triple;
    triple.script->Tap(0.1, {50, 50});
    triple.script->Tap(0.3, {50, 50});
    triple.script->Tap(0.5, {50, 50});
    EXPECT_EQ(triple.BeganTapCounts(1.0), (std::vector<int>{1, 2, 3}));
}

TEST(Input, LongHoldStillCountsAsOneTapAndTheNextQuickTapContinuesFromItsEnd) {
    Rig rig;
    // The hold lasts from 0.1 to 3.1, so the tap at 3.2 comes 0.1 s after the lift. Measured from
    // the landing it would be 3.1 s and far too late.
    rig.script->Hold(0.1, {10, 10}, 3.0);
    rig.script->Tap(3.2, {12, 12});
    EXPECT_EQ(rig.BeganTapCounts(4.0), (std::vector<int>{1, 2}));
}

TEST(Input, HoldRunsBeganStationaryEndedAndIsGoneTheFrameAfter) {
    Rig rig;
    // Down falls on frame 2 and up on frame 6. That leaves frames 3 to 5 as Stationary, and the
    // touch is gone on frames 7 and 8.
    rig.script->Hold(2 * kFrame, {30, 40}, 4 * kFrame);
    EXPECT_EQ(rig.FirstTouchPhases(8 * kFrame),
              (std::vector<std::string>{"-", "Began", "Stationary", "Stationary", "Stationary", "Ended", "-", "-"}));
}

TEST(Input, DragReportsMovedWithDeltasThatAddUpToTheWholeMove) {
    Rig rig;
    // The drag runs from frame 1 to frame 7, six steps of (20, 10). Five arrive as Moved and the
    // last one with Ended, so the sum reaches (120, 60) only if the Ended frame carries its delta
    // too.
    rig.script->Drag(kFrame, {0, 0}, {120, 60}, 6 * kFrame);
    Vec2 sum;
    std::vector<std::string> phases;
    while (rig.frame < 8) {
        rig.Step();
        if (!rig.input.TouchCount()) continue;
        const engine::Touch& t = rig.input.GetTouch(0);
        phases.push_back(engine::TouchPhaseName(t.phase));
        sum += t.deltaPosition;
        // The Began frame has no earlier sample of this touch to measure from, so its deltaTime
        // isn't checked.
        if (t.phase != TouchPhase::Began) {
            EXPECT_NEAR(t.deltaTime, kFrame, 1e-6);
        }
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"Began", "Moved", "Moved", "Moved", "Moved", "Moved", "Ended"}));
    EXPECT_NEAR(sum.x, 120, 1e-3);
    EXPECT_NEAR(sum.y, 60, 1e-3);
}

TEST(Input, TouchThatBeginsAndEndsBetweenTwoFramesIsStillSeenWhole) {
    Rig rig;
    // Down, up and down again of the same finger, all before the first refresh.
    rig.script->Push(InputEvent::Finger(InputEventType::FingerDown, 0.001, 7, {5, 5}));
    // A frame can show just one phase of a touch, so these four events are spread over four frames
    // in their original order instead of being merged.
    rig.script->Push(InputEvent::Finger(InputEventType::FingerUp, 0.002, 7, {5, 5}));
    rig.script->Push(InputEvent::Finger(InputEventType::FingerDown, 0.003, 7, {5, 5}));
    rig.script->Push(InputEvent::Finger(InputEventType::FingerUp, 0.004, 7, {5, 5}));
    EXPECT_EQ(rig.FirstTouchPhases(6 * kFrame),
              (std::vector<std::string>{"Began", "Ended", "Began", "Ended", "-", "-"}));
}

TEST(Input, FingersTakeTheLowestFreeIdAndKeepTheirOrder) {
    Rig rig;
    // The holds run from 0 to 0.5, 0.1 to 1.1 and 0.7 to 1.7. At 0.2 the first two are down; by
    // 0.8 the first has gone and the third has landed.
    rig.script->Hold(0.0, {10, 10}, 0.5);
    rig.script->Hold(0.1, {300, 10}, 1.0);
    rig.script->Hold(0.7, {10, 500}, 1.0);
    while (rig.frame * kFrame < 0.2) rig.Step();
    ASSERT_EQ(rig.input.TouchCount(), 2);
    EXPECT_EQ(rig.input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(rig.input.GetTouch(1).fingerId, 1);
    while (rig.frame * kFrame < 0.8) rig.Step();
    ASSERT_EQ(rig.input.TouchCount(), 2);
    EXPECT_EQ(rig.input.GetTouch(0).position.x, 300);  // the older touch stays first
    EXPECT_EQ(rig.input.GetTouch(1).fingerId, 0);       // the freed id is reused
    // GetTouch takes a position in the list, not a finger id. With two touches the valid values
    // are 0 and 1, and others throw.
    EXPECT_THROW(rig.input.GetTouch(2), std::out_of_range);
    EXPECT_THROW(rig.input.GetTouch(-1), std::out_of_range);
}

TEST(Input, MouseLeftButtonActsAsOneFingerUnlessSwitchedOff) {
    Rig rig;
    rig.script->DoubleTap(0.1, {200, 300}, PointerKind::Mouse);
    bool sawButtonDown = false;
    std::vector<int> counts;
    while (rig.frame * kFrame < 0.6) {
        rig.Step();
        // The button counts as down for a single frame, so the result is collected over the whole
        // run.
        sawButtonDown |= rig.input.MouseButtonDown(0);
        if (rig.input.TouchCount() && rig.input.GetTouch(0).phase == TouchPhase::Began)
            counts.push_back(rig.input.GetTouch(0).tapCount);
    }
    EXPECT_TRUE(sawButtonDown);
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(rig.input.MousePosition(), (Vec2{200, 300}));

    Rig plain;
    plain.input.SetMouseActsAsTouch(false);
    plain.script->Hold(0.0, {1, 1}, 0.5, PointerKind::Mouse);
    // Called just to move time forward to 0.2, while the button is still held; the counts are not
    // needed.
    plain.BeganTapCounts(0.2);
    EXPECT_EQ(plain.input.TouchCount(), 0);
    EXPECT_TRUE(plain.input.MouseButton(0));
}

TEST(Input, CanceledTouchBreaksTheTapSeries) {
    Rig rig;
    rig.script->Push(InputEvent::Finger(InputEventType::FingerDown, 0.10, 1, {5, 5}));
    rig.script->Push(InputEvent::Finger(InputEventType::FingerCancel, 0.15, 1, {5, 5}));
    // Comes 0.15 s after the cancel and at the same place, which would count as 2 after a normal
    // lift.
    rig.script->Tap(0.3, {5, 5});
    std::vector<std::string> phases = rig.FirstTouchPhases(0.2);
    EXPECT_NE(std::find(phases.begin(), phases.end(), "Canceled"), phases.end());
    // The rig goes on from 0.2, so the canceled touch's own Began is not among these counts.
    EXPECT_EQ(rig.BeganTapCounts(0.6), (std::vector<int>{1}));
}

// Reads the first touch in physics steps, as the tap area does, and in frames.
class TouchReaders : public engine::Component {
public:
    std::vector<std::string> steps;
    std::vector<std::string> frames;

protected:
    // Returns "-" when there is no touch, so steps and frames without one still leave an entry in
    // the lists.
    static std::string FirstPhase(Input& input) {
        return input.TouchCount() ? engine::TouchPhaseName(input.GetTouch(0).phase) : "-";
    }
    void OnPhysicsStep() override { steps.push_back(FirstPhase(*GetWorld().GetSystem<Input>())); }
    void OnFrame() override { frames.push_back(FirstPhase(*GetWorld().GetSystem<Input>())); }
};

// A world at 1/60 s frames (five physics steps and six frames in each 0.1 s) with one scripted tap.
struct StepWorld {
    engine::World world;
    ScriptedInputSource* script;
    TouchReaders* readers;

    StepWorld() {
        auto source = std::make_unique<ScriptedInputSource>();
        // The pointer has to be taken before the move below, which leaves source empty. The world
        // then owns the source and the readers, so both raw pointers last no longer than world.
        script = source.get();
        world.AddSystem<Input>(std::move(source));
        readers = &world.CreateObject("Readers").Add<TouchReaders>();
        world.Frame(1.0f / 60);  // first-frame call; touches are read from the next frame on
    }
    void RunUntil(double time) {
        while (world.GetTime().UnscaledTime() < time) world.Frame(1.0f / 60);
    }
};

long Count(const std::vector<std::string>& phases, const char* phase) {
    return std::count(phases.begin(), phases.end(), phase);
}

TEST(Input, PhysicsStepsSeeEveryTapWhateverFrameItStartsOn) {
    // Start times across one 0.1 s cycle, half a frame apart: some lifts fall in the frame
    // that runs no physics step.
    for (int k = 0; k < 12; ++k) {
        // Twelve starts, 1/120 s apart, cover 0.1 s, the time after which frames and steps line up
        // the same way again. The extra millisecond keeps a start from falling exactly on a frame
        // boundary.
        const double start = 0.5 + k / 120.0 + 0.001;
        SCOPED_TRACE("tap at " + std::to_string(start));
        StepWorld w;
        w.script->Tap(start, {10, 10});
        w.RunUntil(1.0);
        // A lift may arrive in a frame with no physics step. Ended must then wait for the next
        // step, yet no step may see either phase twice.
        EXPECT_EQ(Count(w.readers->steps, "Began"), 1);
        EXPECT_EQ(Count(w.readers->steps, "Ended"), 1);
        EXPECT_EQ(w.readers->steps.back(), "-") << "the ended touch is gone once a step has seen it";
        // Frame readers see each phase on exactly one frame, as before.
        EXPECT_EQ(Count(w.readers->frames, "Began"), 1);
        EXPECT_EQ(Count(w.readers->frames, "Ended"), 1);
    }
}

TEST(Input, AllStepsOfOneFrameSeeTheSameTouches) {
    StepWorld w;
    w.RunUntil(0.05);
    w.script->Hold(0.07, {1, 1}, 0.02);
    // Drops the entries from the frames before, so that the list holds the steps of the next frame
    // alone.
    w.readers->steps.clear();
    w.world.Frame(0.04f);  // the finger lands: two steps, both see Began
    EXPECT_EQ(w.readers->steps, (std::vector<std::string>{"Began", "Began"}));
}

TEST(Input, ATapWhileTimeIsStoppedIsNotHandedToTheStepsAfterIt) {
    StepWorld w;
    // At scale 0 no physics step runs, but unscaled time goes on, so frames still read input and
    // RunUntil still comes to an end.
    w.world.GetTime().SetTimeScale(0);
    w.script->Tap(0.2, {10, 10});  // as on a resume button
    // The tap lands and lifts before 0.4, so the whole touch passes while no step is there to see
    // it.
    w.RunUntil(0.4);
    w.world.GetTime().SetTimeScale(1);
    // Steps start again here. An Ended held back for them, as for a frame without a step, would
    // show up as a tap made after the pause.
    w.readers->steps.clear();
    w.RunUntil(0.6);
    EXPECT_EQ(Count(w.readers->steps, "Ended"), 0);
    EXPECT_EQ(Count(w.readers->steps, "Began"), 0);
}

}  // namespace
