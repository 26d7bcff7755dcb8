#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/World.h"

namespace {

using engine::World;

struct Counts {
    int firstFrames = 0, frames = 0, steps = 0, afterFrames = 0, routineTicks = 0;
};

// Counts every call the frame loop makes, so a test can see which of them a cover stops.
struct Counter : engine::Component, Counts {
    void OnFirstFrame() override { ++firstFrames; }
    void OnFrame() override { ++frames; }
    void OnPhysicsStep() override { ++steps; }
    void OnAfterFrame() override { ++afterFrames; }
    engine::Routine Ticks() {
        for (;;) {
            ++routineTicks;
            co_await engine::NextFrame();
        }
    }
};

struct CountingSystem : engine::System {
    int polls = 0, simulations = 0, draws = 0, ends = 0;
    void PollInput(World&) override { ++polls; }
    void Simulate(World&, float) override { ++simulations; }
    void Draw(World&) override { ++draws; }
    void EndFrame(World&) override { ++ends; }
};

constexpr float kFrame = 0.02f;  // one physics step a frame

struct CoverTest : ::testing::Test {
    World world;
    CountingSystem& system = world.AddSystem<CountingSystem>();
    Counter& counter = world.CreateObject("Counter").Add<Counter>();
    void SetUp() override {
        world.StartRoutine(counter, counter.Ticks(), "Ticks");
        world.Frame(kFrame);
    }
};

TEST_F(CoverTest, ACoveredFrameRunsOnlyTheSystemsInputDrawingAndEndAndTheClocksAPlayerWouldSee) {
    world.BeginCover();
    const Counts before = counter;
    const CountingSystem systemBefore = system;
    const double gameTime = world.GetTime().GameTime();
    const double unscaled = world.GetTime().UnscaledTime();
    const auto frameCount = world.GetTime().FrameCount();
    int jobs = 0;
    world.Jobs().Post([&] { ++jobs; });
    engine::SceneObject& doomed = world.CreateObject("Doomed");
    Counter& late = world.CreateObject("Late").Add<Counter>();
    doomed.Destroy();

    for (int i = 0; i < 5; ++i) {
        world.Frame(kFrame);
        EXPECT_TRUE(world.IsCovered());
    }

    EXPECT_EQ(counter.frames, before.frames);
    EXPECT_EQ(counter.steps, before.steps);
    EXPECT_EQ(counter.afterFrames, before.afterFrames);
    EXPECT_EQ(counter.routineTicks, before.routineTicks);
    EXPECT_EQ(late.firstFrames, 0) << "a component added under the cover wakes after it";
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(system.simulations, systemBefore.simulations);
    EXPECT_EQ(system.polls, systemBefore.polls + 5);
    EXPECT_EQ(system.draws, systemBefore.draws + 5);
    EXPECT_EQ(system.ends, systemBefore.ends + 5);
    EXPECT_DOUBLE_EQ(world.GetTime().GameTime(), gameTime);
    EXPECT_EQ(world.GetTime().FrameCount(), frameCount);
    EXPECT_NEAR(world.GetTime().UnscaledTime(), unscaled + 5 * kFrame, 1e-6);
    EXPECT_FLOAT_EQ(world.GetTime().DeltaTime(), 0);

    world.EndCover();
    world.Frame(kFrame);
    EXPECT_FALSE(world.IsCovered());
    EXPECT_EQ(counter.frames, before.frames + 1);
    EXPECT_EQ(counter.steps, before.steps + 1) << "the game's time resumes without catching up the covered time";
    EXPECT_EQ(counter.routineTicks, before.routineTicks + 1);
    EXPECT_EQ(late.firstFrames, 1);
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(world.FindObject("Doomed"), nullptr);
    EXPECT_NEAR(world.GetTime().GameTime(), gameTime + kFrame, 1e-6);
}

// A cover asked for inside a frame lets that frame finish; so does the one that lifts it. The
// service that covers the game relies on this to let the game take in its start and finish.
TEST_F(CoverTest, BeginningOrEndingACoverInsideAFrameTakesEffectFromTheNextFrame) {
    struct Toggler : engine::Component {
        bool begin = false;
        void OnFrame() override {
            if (begin) GetWorld().BeginCover();
            begin = false;
        }
    };
    Toggler& toggler = world.CreateObject("Toggler").Add<Toggler>();
    world.Frame(kFrame);
    toggler.begin = true;
    world.Frame(kFrame);
    const int afterBegin = counter.afterFrames;
    EXPECT_FALSE(world.IsCovered());
    world.Frame(kFrame);
    EXPECT_TRUE(world.IsCovered());
    EXPECT_EQ(counter.afterFrames, afterBegin);

    world.EndCover();  // from outside, as the covering system does between its turns
    world.Frame(kFrame);
    EXPECT_FALSE(world.IsCovered());
    EXPECT_EQ(counter.afterFrames, afterBegin + 1);
}

TEST_F(CoverTest, CoversCountAndAnUnmatchedEndIsAnError) {
    world.BeginCover();
    world.BeginCover();
    world.EndCover();
    world.Frame(kFrame);
    EXPECT_TRUE(world.IsCovered());
    world.EndCover();
    EXPECT_THROW(world.EndCover(), std::logic_error);
    world.Frame(kFrame);
    EXPECT_FALSE(world.IsCovered());
}

}  // namespace
