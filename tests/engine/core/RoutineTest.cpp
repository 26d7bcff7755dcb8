#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace {

using engine::Routine;
using engine::SceneObject;
using engine::World;

struct Host : engine::Component {
    std::vector<std::string> log;

    Routine Ticker(int frames) {
        for (int i = 0; i < frames; ++i) {
            log.push_back("tick" + std::to_string(i));
            co_await engine::NextFrame();
        }
        log.push_back("done");
    }
    Routine Sleeper(double seconds) {
        log.push_back("sleep");
        co_await engine::Seconds(seconds);
        log.push_back("woke");
    }
    Routine RealSleeper(double seconds) {
        co_await engine::RealSeconds(seconds);
        log.push_back("real-woke");
    }
    Routine Inner() {
        log.push_back("inner-start");
        co_await engine::NextFrame();
        log.push_back("inner-end");
    }
    Routine Outer() {
        log.push_back("outer-start");
        co_await Inner();
        log.push_back("outer-end");
    }
    Routine Waiter(bool* flag) {
        co_await engine::Until([flag] { return *flag; });
        log.push_back("condition");
    }
    Routine EndOfFrameOnce() {
        co_await engine::EndOfFrame();
        log.push_back("end-of-frame");
    }
    Routine AwaitsTask(engine::TaskSource<int>& source) {
        log.push_back("asked");
        int value = co_await source.GetTask();
        log.push_back("got " + std::to_string(value));
    }
    Routine Failing() {
        co_await engine::NextFrame();
        throw std::runtime_error("routine broke");
    }
};

struct RoutineFixture : ::testing::Test {
    World world;
    SceneObject& obj = world.CreateObject("Host");
    Host& host = obj.Add<Host>();
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
};

TEST_F(RoutineFixture, RunsToItsFirstWaitAtOnceThenOneStepPerFrame) {
    auto h = host.StartRoutine(host.Ticker(2));
    EXPECT_EQ(host.log, (std::vector<std::string>{"tick0"}));
    Frames(1);
    EXPECT_EQ(host.log.back(), "tick1");
    Frames(1);
    EXPECT_EQ(host.log.back(), "done");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineFixture, GameSecondsStandStillWhileTimeScaleIsZero) {
    host.StartRoutine(host.Sleeper(0.5));
    host.StartRoutine(host.RealSleeper(0.5));
    world.GetTime().SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "woke"), 0);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "real-woke"), 1);
    world.GetTime().SetTimeScale(1);
    Frames(29);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "woke"), 0);
    Frames(2);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "woke"), 1);
}

TEST_F(RoutineFixture, GameSecondsWaitEndsOnTheFrameThatReachesIt) {
    struct Case {
        float frame;
        float timeScale;
        int frames;  // frames until one second of game time has passed
    };
    for (Case c : {Case{0.02f, 1, 50}, Case{0.02f, 0.5f, 100}, Case{1.0f / 60, 1, 60}, Case{1.0f / 60, 0.5f, 120}}) {
        World w;
        Host& h = w.CreateObject("Host").Add<Host>();
        w.GetTime().SetTimeScale(c.timeScale);
        h.StartRoutine(h.Sleeper(1.0));
        for (int i = 0; i < c.frames - 1; ++i) w.Frame(c.frame);
        EXPECT_EQ(h.log.back(), "sleep") << c.frame << " s frames at scale " << c.timeScale;
        w.Frame(c.frame);
        EXPECT_EQ(h.log.back(), "woke") << c.frame << " s frames at scale " << c.timeScale;
    }
}

TEST_F(RoutineFixture, AnAwaitedTaskHandsTheRoutineBackToTheFrameLoop) {
    engine::TaskSource<int> source;
    auto h = host.StartRoutine(host.AwaitsTask(source));
    Frames(1);
    source.SetResult(7);
    EXPECT_EQ(host.log, (std::vector<std::string>{"asked"})) << "resumed by the routine runner, not by the task";
    Frames(1);
    EXPECT_EQ(host.log.back(), "got 7");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world.RunningRoutineCount(), 0u);

    // Deactivated while the task runs: the routine is gone and the late result reaches nothing.
    engine::TaskSource<int> late;
    auto stopped = host.StartRoutine(host.AwaitsTask(late));
    obj.SetActive(false);
    EXPECT_FALSE(stopped.IsRunning());
    late.SetResult(8);
    obj.SetActive(true);
    Frames(2);
    EXPECT_EQ(host.log.back(), "asked");
}

TEST_F(RoutineFixture, StopByHandleByNameAndAll) {
    auto a = host.StartRoutine(host.Ticker(100), "a");
    host.StartRoutine(host.Ticker(100), "b");
    host.StartRoutine(host.Ticker(100), "b");
    EXPECT_EQ(world.RunningRoutineCount(), 3u);
    host.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(world.RunningRoutineCount(), 2u);
    host.StopRoutines("b");
    EXPECT_EQ(world.RunningRoutineCount(), 0u);
    host.StartRoutine(host.Ticker(100));
    host.StopAllRoutines();
    size_t before = host.log.size();
    Frames(3);
    EXPECT_EQ(host.log.size(), before);
}

TEST_F(RoutineFixture, EndsWhenItsObjectIsDeactivatedOrDestroyed) {
    auto a = host.StartRoutine(host.Ticker(100));
    obj.SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    obj.SetActive(true);
    auto b = host.StartRoutine(host.Ticker(100));
    obj.Destroy();
    EXPECT_FALSE(b.IsRunning());
    Frames(2);
}

TEST_F(RoutineFixture, CannotStartOnAnInactiveObject) {
    obj.SetActive(false);
    engine::LogCapture log;
    auto h = host.StartRoutine(host.Ticker(3));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    auto h = host.StartRoutine(host.Outer());
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer-start", "inner-start"}));
    Frames(1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineFixture, ConditionAndEndOfFrameWaits) {
    bool flag = false;
    host.StartRoutine(host.Waiter(&flag));
    host.StartRoutine(host.EndOfFrameOnce());
    Frames(3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"end-of-frame"}));
    flag = true;
    Frames(1);
    EXPECT_EQ(host.log.back(), "condition");
}

TEST_F(RoutineFixture, AFailureEndsTheRoutineAndIsLogged) {
    engine::LogCapture log;
    auto h = host.StartRoutine(host.Failing(), "failing");
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("routine broke"));
}

}  // namespace
