/*
 * Checks a runner that carries out a list of steps one at a time. A step must call NextSequence to
 * go on, either before it returns or later from a callback, and the completion runs when no step
 * is left. Absent and skipped steps are passed over without a call of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/framework/SequenceAction.h"

namespace {

using Tromlet::SequenceAction;

TEST(SequenceActionTest, EachStepAsksForTheNextAndTheCompletionRunsOnce) {
    SequenceAction sequence;
    std::vector<std::string> ran;
    std::function<void()> later;
    int completions = 0;
    sequence.StartSequence(
        std::vector<std::function<void()>>{
            [&] { ran.push_back("a"); sequence.NextSequence(); },
            nullptr,  // absent steps are passed over
            [&] { ran.push_back("b"); later = [&] { sequence.NextSequence(); }; },
            [&] { ran.push_back("c"); sequence.NextSequence(); },
        },
        [&] { ++completions; });

    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(completions, 0);
    later();  // the step continues from a callback
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sequence.IsRunning());
    // Asking again after the end does nothing, so the completion is not repeated.
    sequence.NextSequence();
    EXPECT_EQ(completions, 1);
}

TEST(SequenceActionTest, SkippedAndAbsentRemainingStepsCompleteAtOnce) {
    SequenceAction sequence;
    std::vector<std::string> ran;
    int completions = 0;
    // Made as a named step because Skip needs the same step that is in the list.
    SequenceAction::Step skipped = SequenceAction::MakeStep([&] { ran.push_back("skipped"); });
    SequenceAction::Step first = SequenceAction::MakeStep([&] {
        ran.push_back("first");
        // Skipped before the sequence moves on. NextSequence then passes this step and the absent
        // one and reaches the completion.
        sequence.Skip(skipped);
        sequence.NextSequence();
    });
    sequence.StartSequence(std::vector<SequenceAction::Step>{first, skipped, nullptr}, [&] { ++completions; });
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_EQ(completions, 1);

    // The same object can start again after it has finished, and a list with nothing to run
    // completes inside StartSequence.
    sequence.StartSequence(std::vector<SequenceAction::Step>{nullptr, nullptr}, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
}

}  // namespace
