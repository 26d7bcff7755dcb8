/*
 * Runs the text widgets in an engine::World whose frames the tests step by hand, and compares the
 * label's string after a chosen number of them. Most tests build on LabelWorld, which puts a Label
 * on one object; the widget under test is added to that same object and writes to that label. Time
 * passes only through the frame lengths handed to the world, so every expected string follows from
 * frames times length. The pure formatting helpers are called directly, with no world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "game/framework/GameScreen.h"
#include "game/framework/Singleton.h"
#include "game/widgets/CountdownTimer.h"
#include "game/widgets/FPSCounter.h"
#include "game/widgets/SlidingBarText.h"
#include "game/widgets/SlidingNumber.h"
#include "game/widgets/TypingText.h"

namespace {

using engine::SceneObject;
using namespace Tromlet;

struct LabelWorld : ::testing::Test {
    engine::World world;
    SceneObject& labelObject = world.CreateObject("Label");
    engine::Label& label = labelObject.Add<engine::Label>();

    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) world.Frame(dt);
    }
};

// --- SlidingNumber ---------------------------------------------------------------------------

struct SlideCase {
    const char* name;
    float animationTime;
    float start;
    float target;
    // Length of one frame in seconds; arrivalFrame counts frames of this length.
    float frame;
    // Frames after the set until the label shows the target.
    int arrivalFrame;
    // gtest finds this friend by argument lookup and prints the case name in failure messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }
};

// LabelWorld already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SlidingNumberTest : public LabelWorld, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlidingNumberTest, ArrivesOnTimeShowsTheTargetAndFiresAFifthOfASecondLater) {
    const SlideCase& c = GetParam();
    auto& slide = labelObject.Add<SlidingNumber>();
    slide.Text = &label;
    slide.AnimationTime = c.animationTime;
    int finished = 0;
    slide.OnFinishSliding.AddListener([&] { ++finished; });
    // Brings the widget to a start value other than 0 without a slide: with AnimationTime 0 it
    // arrives at once. The 30 frames (0.6 s) also let that arrival fire its event, so clearing the
    // counter afterwards leaves only the slide under test to be counted.
    if (c.start != 0) {
        float keep = slide.AnimationTime;
        slide.AnimationTime = 0;
        slide.SetNumber(c.start);
        Frames(30, 0.02f);
        slide.AnimationTime = keep;
        finished = 0;
    }
    std::string before = SlidingNumber::Format(c.start);
    slide.SetNumber(c.target);
    // The target at once, the label only as the number moves.
    EXPECT_EQ(slide.GetNumber(), c.target);
    EXPECT_EQ(label.Text(), before);
    // Stops one frame short of the arrival, so a slide that gets there too early fails here. With
    // an arrival on frame 1 the loop does not run.
    for (int i = 1; i < c.arrivalFrame; ++i) {
        world.Frame(c.frame);
        EXPECT_NE(label.Text(), SlidingNumber::Format(c.target)) << "frame " << i;
    }
    world.Frame(c.frame);
    EXPECT_EQ(label.Text(), SlidingNumber::Format(c.target));
    EXPECT_EQ(slide.CurrentNumber(), c.target);
    // Stays just under 0.2 s after the arrival: one frame of 0.1 s, or 11 frames of 1/60 s (0.183
    // s). The two frames that follow bring it to 0.3 s or 0.217 s, past the fifth of a second in
    // both cases.
    Frames(static_cast<int>(0.19f / c.frame), c.frame);
    EXPECT_EQ(finished, 0);
    Frames(2, c.frame);
    EXPECT_EQ(finished, 1);
    // More frames with nothing new set show that one slide fires the event once.
    Frames(20, c.frame);
    EXPECT_EQ(finished, 1);
}

// With AnimationTime 2 the slide takes half a second at either frame rate, 5 frames of 0.1 s or 30
// of 1/60 s, and whatever the distance. Zero and negative times still need one frame, because the
// label changes in the frame after the set. The names become part of the test names, so they must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Slides, SlidingNumberTest,
    ::testing::Values(SlideCase{"Up", 2, 0, 100, 0.1f, 5}, SlideCase{"Down", 2, 100, 40, 0.1f, 5},
                      SlideCase{"UpAtSixtyFrames", 2, 0, 100, 1.0f / 60, 30},
                      SlideCase{"ZeroTimeArrivesAtOnce", 0, 0, 100, 0.1f, 1},
                      SlideCase{"NegativeTimeArrivesAtOnce", -1, 50, -7, 0.1f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlidingNumberFormat, RoundsToAWholeNumberAndNeverShowsMinusZero) {
    struct Case {
        float value;
        const char* shown;
    };
    // -0.4 rounds to negative zero, which printf-style formatting would show as "-0". The
    // seven-digit value must appear in full, without separators or an exponent.
    for (Case c : std::vector<Case>{{0, "0"}, {-0.0f, "0"}, {-0.4f, "0"}, {0.4f, "0"}, {-0.6f, "-1"},
                                    {99.6f, "100"}, {1234567, "1234567"}, {-42.2f, "-42"}})
        EXPECT_EQ(SlidingNumber::Format(c.value), c.shown) << c.value;
}

TEST_F(LabelWorld, ANewTargetWhileSlidingStartsFromTheValueOnScreen) {
    auto& slide = labelObject.Add<SlidingNumber>();
    slide.Text = &label;
    slide.AnimationTime = 2;
    slide.SetNumber(100);
    Frames(2, 0.1f);  // 40 on screen
    // The amount is added to the target of 100, not to the 40 on screen, which gives 160.
    slide.AddToNumber(60);
    EXPECT_EQ(slide.GetNumber(), 160);
    world.Frame(0.1f);
    EXPECT_EQ(label.Text(), "64");  // a fifth of 40 → 160 per tenth of a second
    // The new slide covers 120 in five frames of 24: 64 after the first, then 88, 112, 136 and
    // 160.
    Frames(4, 0.1f);
    EXPECT_EQ(label.Text(), "160");
}

// --- TypingText ------------------------------------------------------------------------------

struct TypingTest : LabelWorld {
    // Sits on the label's own object, so deactivating that object also stops the typing routine.
    TypingText& typing = labelObject.Add<TypingText>();
    int completed = 0;
    TypingTest() {
        typing.Text = &label;
        typing.SecondPerLetter = 0.1f;
    }
};

TEST_F(TypingTest, TypesLetterByLetterWithoutMovingTheText) {
    typing.Progress("abc", [this] { ++completed; });
    // Entry n is the text after n letters. The letters still to come stay in the string inside a
    // fully transparent colour tag, so the line keeps its final width and the visible letters do
    // not shift.
    const std::vector<std::string> shown{
        "<color=#00000000>abc</color>",
        "a<color=#00000000>bc</color>",
        "ab<color=#00000000>c</color>",
        "abc",
    };
    // No frame has run yet: Progress itself must put up the hidden text, or the label would show
    // its old content for a frame.
    EXPECT_EQ(label.Text(), shown[0]);
    for (size_t step = 1; step < shown.size(); ++step) {
        EXPECT_EQ(completed, 0);
        // Five frames of 0.02 s make up the 0.1 s of one letter.
        Frames(5, 0.02f);
        EXPECT_EQ(label.Text(), shown[step]) << "after " << step * 0.1 << " s";
    }
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(typing.IsTyping());
    Frames(20, 0.02f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TypingTest, FinishShowsTheWholeTextOnceAndOnlyWhileTyping) {
    typing.Progress("hello", [this] { ++completed; });
    // 0.12 s, so one of the five letters is out and the typing is still under way.
    Frames(6, 0.02f);
    typing.Finish();
    EXPECT_EQ(label.Text(), "hello");
    EXPECT_EQ(completed, 1);
    // Nothing is being typed any more, so this call must not run the callback again. The second
    // that follows is twice as long as typing the whole word would take, which would expose a
    // routine that was still alive.
    typing.Finish();
    Frames(50, 0.02f);
    EXPECT_EQ(label.Text(), "hello");
    EXPECT_EQ(completed, 1);
}

TEST_F(TypingTest, ATypingCutOffByHidingTheLabelCanStillBeFinished) {
    typing.Progress("hello", [this] { ++completed; });
    Frames(6, 0.02f);
    labelObject.SetActive(false);  // ends the routine, not the typing
    Frames(30, 0.02f);
    labelObject.SetActive(true);
    // Whether a typing is pending is kept apart from the routine that advances it, which is why
    // Finish can still show the text and call back after the routine has ended.
    EXPECT_TRUE(typing.IsTyping());
    typing.Finish();
    EXPECT_EQ(label.Text(), "hello");
    EXPECT_EQ(completed, 1);
}

TEST_F(TypingTest, ASecondTypingFinishesTheFirstBeforeItStarts) {
    int secondCompleted = 0;
    typing.Progress("first", [this] { ++completed; });
    Frames(6, 0.02f);
    // Completes the first typing inside this call, callback included, and then puts up the second
    // text from its beginning.
    typing.Progress("xy", [&] { ++secondCompleted; });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(label.Text(), "<color=#00000000>xy</color>");
    Frames(10, 0.02f);
    EXPECT_EQ(label.Text(), "xy");
    EXPECT_EQ(secondCompleted, 1);
    // The first typing is gone: nothing of it comes back.
    Frames(50, 0.02f);
    EXPECT_EQ(label.Text(), "xy");
    EXPECT_EQ(completed, 1);
}

TEST_F(TypingTest, LettersAreWholeCharactersAndAnEmptyTextIsDoneAtOnce) {
    // Seven bytes in UTF-8 but five characters. Counting or cutting by bytes would split the
    // two-byte letters and leave invalid text in the label.
    EXPECT_EQ(TypingText::LetterCount("Tür ñ"), 5u);
    EXPECT_EQ(TypingText::PartlyShown("Tür", 2), "Tü<color=#00000000>r</color>");
    EXPECT_EQ(TypingText::PartlyShown("日本", 1), "日<color=#00000000>本</color>");
    // With no letter to wait for, the callback runs inside Progress, before any frame.
    typing.Progress("", [this] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(label.Text(), "");
}

// --- CountdownTimer --------------------------------------------------------------------------

// The countdown runs on the current screen controller: a game screen that never starts.
struct CountdownTest : LabelWorld {
    CountdownTimer& countdown = labelObject.Add<CountdownTimer>();
    std::vector<std::string> seen;

    CountdownTest() {
        // Quitting is static and outlives a test, so a value left by an earlier one must not carry
        // over.
        Singleton<>::Quitting = false;
        SceneObject& screenObject = world.CreateObject("GameScreen");
        // The screen is added and disabled while its object is inactive, so that activating the
        // object does not find it enabled and start it.
        screenObject.SetActive(false);
        screenObject.Add<GameScreen>().SetEnabled(false);
        screenObject.SetActive(true);
        countdown.Text = &label;
        // Hidden at first, so a test can tell that StartCountdown shows the label.
        labelObject.SetActive(false);
    }
    // A derived destructor runs before the base members go, so the world is shut down while this
    // fixture's own members still exist.
    ~CountdownTest() override { world.Shutdown(); }

    // Frames of 0.1 s, noting each text the label shows while visible.
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame. Plain truncation would lose a frame whenever
        // the product landed just under a whole number, such as 28.9999 for 2.9 s.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) {
            world.Frame(0.1f);
            // Only changes are noted, so the ten frames of one second leave one entry.
            if (labelObject.ActiveSelf() && (seen.empty() || seen.back() != label.Text())) seen.push_back(label.Text());
        }
    }
};

TEST_F(CountdownTest, ShowsEachSecondThenHidesAndCallsBack) {
    int calls = 0;
    countdown.StartCountdown(3, [&] { ++calls; });
    EXPECT_TRUE(labelObject.ActiveSelf());
    EXPECT_EQ(label.Text(), "3");
    // StartCountdown has already shown the 3 before any frame ran, so it is entered by hand.
    seen = {"3"};
    Run(2.9f);
    EXPECT_EQ(calls, 0);
    Run(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(labelObject.ActiveSelf());
    EXPECT_FALSE(countdown.IsCounting());
    // There is no "0": at the end the label is hidden rather than updated.
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
}

TEST_F(CountdownTest, ZeroOrNegativeEndsAtOnce) {
    // No frame runs here: the callback has to come from inside StartCountdown.
    for (int seconds : {0, -2}) {
        int calls = 0;
        countdown.StartCountdown(seconds, [&] { ++calls; });
        EXPECT_EQ(calls, 1) << seconds;
        EXPECT_FALSE(labelObject.ActiveSelf()) << seconds;
        EXPECT_FALSE(countdown.IsCounting()) << seconds;
    }
}

TEST_F(CountdownTest, KeepsCountingWhileTheLabelIsHidden) {
    int calls = 0;
    countdown.StartCountdown(2, [&] { ++calls; });
    Run(1);
    labelObject.SetActive(false);  // the label's own object, which also carries the countdown
    // 2.5 s in all, past the end of the 2 s countdown. A routine running on the label's object
    // would have stopped with it.
    Run(1.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(CountdownTest, AStartReplacesTheRunningCountdown) {
    int first = 0, second = 0;
    countdown.StartCountdown(5, [&] { ++first; });
    Run(1);
    countdown.StartCountdown(2, [&] { ++second; });
    EXPECT_EQ(label.Text(), "2");
    // Long enough for the replaced countdown as well, which had 4 s left, so its callback would
    // have been counted.
    Run(6);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

TEST_F(CountdownTest, ACallbackThatStartsTheNextCountdownIsNotCutShort) {
    // From 2 the callback runs out of a frame, from 0 out of StartCountdown itself. In both cases
    // the clean-up of the ended countdown must not hide the label or stop the one just started.
    for (int startsFrom : {2, 0}) {
        seen.clear();
        int rounds = 0;
        // A named std::function lets the lambda hand itself on as the next callback; rounds keeps
        // it from starting a third countdown.
        std::function<void()> again = [&] {
            if (++rounds == 1) countdown.StartCountdown(3, again);
        };
        countdown.StartCountdown(startsFrom, again);
        // Ends half a second into the second countdown, with the first one over in both cases.
        Run(static_cast<float>(startsFrom) + 0.5f);
        EXPECT_EQ(rounds, 1) << startsFrom;
        EXPECT_TRUE(countdown.IsCounting()) << startsFrom;
        EXPECT_TRUE(labelObject.ActiveSelf()) << startsFrom;
        Run(3);
        EXPECT_EQ(rounds, 2) << startsFrom;
        EXPECT_FALSE(labelObject.ActiveSelf()) << startsFrom;
        EXPECT_NE(std::find(seen.begin(), seen.end(), "1"), seen.end()) << startsFrom;
    }
}

// --- SlidingBarText --------------------------------------------------------------------------

TEST_F(LabelWorld, BarTextShowsAmountOfMaximumAndFillsItsShare) {
    SceneObject& barObject = world.CreateObject("Bar");
    barObject.Add<engine::LayoutRect>();
    auto& image = barObject.Add<engine::UiImage>();
    image.type = engine::ImageType::Filled;
    auto& bar = labelObject.Add<SlidingBarText>();
    bar.Image = &image;
    bar.Text = &label;
    struct Case {
        int amount, max;
        const char* text;
        float fill;
    };
    // The fill is the share held between 0 and 1: 7 of 4 fills the bar, and a maximum of 0 leaves
    // it empty instead of dividing by zero. The text shows the numbers as given.
    for (Case c : std::vector<Case>{{3, 4, "3/4", 0.75f}, {0, 10, "0/10", 0}, {10, 10, "10/10", 1},
                                    {0, 0, "0/0", 0}, {5, 0, "5/0", 0}, {7, 4, "7/4", 1}}) {
        // No case expects a half, so a Set that left the fill alone would be noticed.
        image.SetFillAmount(0.5f);
        bar.Set(c.amount, c.max);
        EXPECT_EQ(label.Text(), c.text);
        EXPECT_FLOAT_EQ(image.FillAmount(), c.fill) << c.text;
    }
}

// --- FPSCounter ------------------------------------------------------------------------------

TEST(FPSCounterRate, RoundsHalvesToTheEvenNumber) {
    struct Case {
        float frame;
        const char* shown;
    };
    // A frame of 2 s is a rate of 0.5, which goes to the even 0 where rounding halves up would
    // give 1. A frame of length 0 shows 0 instead of an infinite rate.
    for (Case c : std::vector<Case>{{1.0f / 60, "60"}, {0.02f, "50"}, {0.3f, "3"}, {2, "0"}, {0, "0"}})
        EXPECT_EQ(FPSCounter::FramesPerSecond(c.frame), c.shown) << c.frame;
}

TEST_F(LabelWorld, FrameCounterShowsTheRateAndPauseWhileTheGameIsPaused) {
    SceneObject& panel = world.CreateObject("Panel");
    SceneObject& counterObject = world.CreateObject("Counter", &panel);
    auto& counter = counterObject.Add<FPSCounter>();
    counter.Text = &label;
    // The counter sits on the child, yet the check is on its parent: the whole panel has to be in
    // the kept scene.
    EXPECT_EQ(&panel.GetScene(), &world.KeptScene());
    Frames(12, 1.0f / 60);
    EXPECT_EQ(label.Text(), "60");
    // At time scale 0 no scaled time passes, so the counter can only get to "Pause" by refreshing
    // on unscaled time.
    world.GetTime().SetTimeScale(0);
    Frames(40, 1.0f / 60);
    EXPECT_EQ(label.Text(), "Pause");
    world.GetTime().SetTimeScale(1);
    Frames(40, 1.0f / 30);
    EXPECT_EQ(label.Text(), "30");
}

}  // namespace
