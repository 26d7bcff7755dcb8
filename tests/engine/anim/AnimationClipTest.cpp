/*
 * Checks keyframe clips in three steps: sampling a list of keys at a time, writing a clip's tracks
 * onto a tree of objects, and moving a playhead through a clip. ClipBinding resolves the track
 * paths against a root once and then writes values on each Apply. ClipPlayhead is given a clip, a
 * root and a number of passes by Start; each Advance then poses the objects and returns the events
 * and pass ends it crossed, in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "AnimStage.h"
#include "engine/anim/ClipBinding.h"
#include "engine/anim/ClipPlayhead.h"

namespace {

using engine::AnimationClip;
using engine::ClipCrossing;
using engine::Keyframe;
using engine::Vec3;

TEST(AnimationClipTest, SamplesKeysLinearlyAndHoldsTheEnds) {
    // Keys given out of order: the clip sorts them.
    std::vector<Keyframe<float>> keys = {{2.0f, 10.0f}, {0.5f, 0.0f}, {1.0f, 4.0f}};
    AnimationClip clip("Fade", 2.0f);
    clip.AddAlpha("", keys);
    const auto& sorted = clip.Tracks().front().floatKeys;
    struct Case {
        float time;
        float expected;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.75f, 2.0f}, {1.0f, 4.0f}, {1.5f, 7.0f}, {2.0f, 10.0f}, {5.0f, 10.0f}};
    // Between keys the value is interpolated: 0.75 lies halfway from (0.5, 0) to (1, 4) and gives
    // 2. Time 0 is before the first key and 5 after the last, so they take the end values 0 and
    // 10.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(engine::SampleLinear(sorted, c.time), c.expected) << "t=" << c.time;

    std::vector<Keyframe<Vec3>> moves = {{0, {0, 0, 0}}, {1, {2, -4, 8}}};
    EXPECT_EQ(engine::SampleLinear(moves, 0.5f), Vec3(1, -2, 4));
}

// Before its first key a step track already has that key's value, so time 0 gives true; a key
// takes effect exactly at its own time, as 0.6 shows.
TEST(AnimationClipTest, ActiveKeysStepWithoutBlending) {
    std::vector<Keyframe<bool>> keys = {{0.2f, true}, {0.6f, false}};
    struct Case {
        float time;
        bool expected;
    } cases[] = {{0.0f, true}, {0.2f, true}, {0.59f, true}, {0.6f, false}, {3.0f, false}};
    for (const Case& c : cases) EXPECT_EQ(engine::SampleStep(keys, c.time), c.expected) << "t=" << c.time;
}

TEST(AnimationClipTest, RefusesBadInputAndKeepsWhatItHad) {
    EXPECT_THROW(AnimationClip("Bad", -1.0f), std::invalid_argument);
    EXPECT_THROW(AnimationClip("Bad", std::nanf("")), std::invalid_argument);

    AnimationClip clip("Open", 1.0f);
    clip.AddScale("", {{0, Vec3::Zero()}, {1, Vec3::One()}});
    std::function<void()> bad[] = {
        [&] { clip.AddPosition("Panel", {}); },
        [&] { clip.AddAlpha("Panel", {{-0.1f, 1.0f}}); },
        [&] { clip.AddActive("Panel", {{std::nanf(""), true}}); },
        [&] { clip.AddEvent(1.5f, "Sync"); },
        [&] { clip.AddEvent(-0.5f, "Sync"); },
    };
    for (auto& call : bad) EXPECT_THROW(call(), std::invalid_argument);
    // A refused call must leave no empty track behind, so the scale track is still the only one.
    EXPECT_EQ(clip.Tracks().size(), 1u);
    EXPECT_TRUE(clip.Events().empty());
}

TEST(ClipBindingTest, WritesEveryPropertyOnItsTargetAndSkipsMissingPaths) {
    animtest::AnimStage stage;
    auto& fadeA = stage.overlay.Add<animtest::Fade>();
    auto& fadeB = stage.overlay.Add<animtest::Fade>();
    AnimationClip clip("Show", 1.0f);
    clip.AddPosition("Panel", {{0, {0, -100, 0}}, {1, {0, 0, 0}}})
        .AddScale("", {{0, Vec3::Zero()}, {1, Vec3::One()}})
        .AddRotation("Panel/Overlay", {{0, {0, 0, 0}}, {1, {0, 0, 90}}})
        .AddAlpha("Panel/Overlay", {{0, 0.0f}, {1, 0.8f}})
        .AddActive("Panel/Overlay", {{0, false}, {0.5f, true}})
        .AddPosition("Panel/Missing", {{0, {9, 9, 9}}});

    engine::LogCapture log;
    engine::ClipBinding binding(clip, stage.root);
    // Five of the six tracks find their object; the sixth is logged and left out rather than
    // stopping the binding.
    EXPECT_EQ(binding.BoundCount(), 5u);
    EXPECT_EQ(log.CountContaining("Panel/Missing"), 1);

    // A quarter of the way: -100 rises to -75, alpha is 0.25 * 0.8 = 0.2 on both Fade components,
    // and the overlay stays inactive until the key at 0.5.
    binding.Apply(0.25f);
    EXPECT_EQ(stage.panel.GetTransform().LocalPosition(), Vec3(0, -75, 0));
    EXPECT_EQ(stage.root.GetTransform().LocalScale(), Vec3(0.25f, 0.25f, 0.25f));
    EXPECT_FLOAT_EQ(fadeA.alpha, 0.2f);
    EXPECT_FLOAT_EQ(fadeB.alpha, 0.2f);
    EXPECT_FALSE(stage.overlay.ActiveSelf());

    binding.Apply(1.0f);
    EXPECT_NEAR(stage.overlay.GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(fadeA.alpha, 0.8f);
    EXPECT_TRUE(stage.overlay.ActiveSelf());

    // A target destroyed after binding is skipped, not touched.
    stage.overlay.Destroy();
    binding.Apply(0.0f);
    EXPECT_EQ(stage.panel.GetTransform().LocalPosition(), Vec3(0, -100, 0));
}

// Names the crossings of one advance, e.g. "Start@0 end@0".
std::string Describe(const std::vector<ClipCrossing>& crossings) {
    std::string out;
    for (const auto& c : crossings) {
        if (!out.empty()) out += " ";
        out += (c.kind == ClipCrossing::Kind::PassEnd ? std::string("end") : c.event.name) + "@" +
               std::to_string(c.pass);
    }
    return out;
}

TEST(ClipPlayheadTest, ReportsEventsAndPassEndsInOrderAcrossWraps) {
    animtest::AnimStage stage;
    auto clip = animtest::Ramp("Bounce", 1.0f);
    clip->AddEvent(0.0f, "Start").AddEvent(0.5f, "Mid").AddEvent(1.0f, "Last");

    engine::ClipPlayhead head;
    head.Start(clip, stage.root, 3);
    EXPECT_EQ(Describe(head.Advance(0.0f)), "Start@0");  // the start counts once, on the first advance
    EXPECT_EQ(Describe(head.Advance(0.5f)), "Mid@0");
    // One long step crosses the rest of pass 0 and all of pass 1.
    EXPECT_EQ(Describe(head.Advance(1.75f)), "Last@0 end@0 Start@1 Mid@1 Last@1 end@1 Start@2");
    // 0.5 + 1.75 = 2.25 s played, which leaves 0.25 s in pass 2.
    EXPECT_FLOAT_EQ(head.ClipTime(), 0.25f);
    EXPECT_FLOAT_EQ(stage.root.GetTransform().LocalPosition().x, 0.25f);
    // Asking for 5 s is cut off at the end of the third pass; an event at the clip's end is
    // reported before that pass's end.
    EXPECT_EQ(Describe(head.Advance(5.0f)), "Mid@2 Last@2 end@2");
    EXPECT_TRUE(head.Finished());
    EXPECT_FLOAT_EQ(head.ClipTime(), 1.0f);  // holds the last pose
    EXPECT_EQ(Describe(head.Advance(1.0f)), "");
    EXPECT_FLOAT_EQ(stage.root.GetTransform().LocalPosition().x, 1.0f);
}

TEST(ClipPlayheadTest, ZeroLengthClipEndsOnTheFirstAdvance) {
    animtest::AnimStage stage;
    auto clip = std::make_shared<AnimationClip>("Snap", 0.0f, true);
    clip->AddEvent(0.0f, "Now");
    engine::ClipPlayhead head;
    head.Start(clip, stage.root, 0);  // looping a clip of no length would never end a frame
    // Start alone does not finish the head; the event and the end must still be delivered by an
    // Advance, even one of 0 s.
    EXPECT_FALSE(head.Finished());
    EXPECT_EQ(Describe(head.Advance(0.0f)), "Now@0 end@0");
    EXPECT_TRUE(head.Finished());
    EXPECT_EQ(Describe(head.Advance(1.0f)), "");
}

}  // namespace
