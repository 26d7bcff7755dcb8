/*
 * Checks that a scripted timeline plays back the same way each time it is polled. Gestures and key
 * presses are scheduled with start times, and Poll then hands out the events that have come due.
 * Presses and releases keep their scheduled times at both poll rates tried, while finger moves are
 * sampled at the moment of the poll.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/input/ScriptedInputSource.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::Key;
using engine::ScriptedInputSource;

void Fill(ScriptedInputSource& s) {
    s.Tap(0.1, {10, 20});
    s.DoubleTap(0.5, {30, 40});
    s.Drag(1.0, {0, 0}, {100, 0}, 0.5);
    // Falls within the drag, which runs from 1.0 to 1.5, so key and finger events are interleaved.
    s.PressKey(1.2, Key::Escape);
}

std::vector<InputEvent> PlayAt(ScriptedInputSource& s, double frame, double until) {
    std::vector<InputEvent> out;
    // The time is computed as i * frame instead of being summed, so rounding errors don't build
    // up. The small margin keeps the last poll when i * frame lands a hair above until.
    for (int i = 1; i * frame <= until + 1e-9; ++i) s.Poll(i * frame, out);
    return out;
}

bool Same(const InputEvent& a, const InputEvent& b) {
    // Times and positions are compared exactly on purpose: two equal runs must agree to the last
    // bit.
    return a.type == b.type && a.time == b.time && a.pointer == b.pointer && a.position == b.position &&
           a.button == b.button && a.key == b.key;
}

TEST(ScriptedInputSource, SameTimelineAtSamePollTimesGivesIdenticalEvents) {
    ScriptedInputSource a, b;
    Fill(a);
    Fill(b);
    auto ea = PlayAt(a, 1.0 / 60, 2.0);
    auto eb = PlayAt(b, 1.0 / 60, 2.0);
    ASSERT_EQ(ea.size(), eb.size());
    for (size_t i = 0; i < ea.size(); ++i) EXPECT_TRUE(Same(ea[i], eb[i])) << "event " << i;
    EXPECT_TRUE(a.Finished());
}

TEST(ScriptedInputSource, PressesAndReleasesKeepTheirScheduledTimesAtAnyPollRate) {
    auto edges = [](double frame) {
        ScriptedInputSource s;
        Fill(s);
        std::vector<std::pair<int, double>> out;
        // Moves are left out because their number and times depend on how often the source is
        // polled.
        for (const InputEvent& e : PlayAt(s, frame, 2.0))
            if (e.type != InputEventType::FingerMove) out.push_back({static_cast<int>(e.type), e.time});
        return out;
    };
    auto slow = edges(0.1), fast = edges(1.0 / 120);
    EXPECT_EQ(slow, fast);
    // Tap, double tap (two taps), drag: four downs and four ups; one key down and up.
    EXPECT_EQ(slow.size(), 10u);
}

TEST(ScriptedInputSource, DragReportsWhereTheFingerHasGotToAtEachPoll) {
    ScriptedInputSource s;
    s.Drag(0.0, {0, 0}, {100, 50}, 1.0);
    std::vector<InputEvent> out;
    s.Poll(0.0, out);
    // A quarter of the way through a one-second drag to (100, 50) the finger is at (25, 12.5). The
    // last poll gives the release at the end point with no separate move before it.
    s.Poll(0.25, out);
    s.Poll(1.0, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, InputEventType::FingerDown);
    EXPECT_EQ(out[1].type, InputEventType::FingerMove);
    EXPECT_NEAR(out[1].position.x, 25, 1e-4);
    EXPECT_NEAR(out[1].position.y, 12.5, 1e-4);
    EXPECT_EQ(out[2].type, InputEventType::FingerUp);
    EXPECT_EQ(out[2].position, (engine::Vec2{100, 50}));
}

TEST(ScriptedInputSource, RejectsNegativeTimes) {
    ScriptedInputSource s;
    EXPECT_THROW(s.Tap(-1, {0, 0}), std::invalid_argument);
    EXPECT_THROW(s.Hold(0, {0, 0}, -0.5), std::invalid_argument);
    EXPECT_THROW(s.PressKey(0, Key::Up, -1), std::invalid_argument);
    // A rejected call must leave nothing behind in the timeline.
    EXPECT_TRUE(s.Finished());
}

}  // namespace
