/*
 * Checks coroutine tasks that wait for a hand-completed TaskSource, for frames and game time, or
 * for background work, and jobs posted to the main thread. With a TaskSource the test decides when
 * a coroutine goes on: SetResult resumes the waiter before it returns, so results can be checked
 * on the next line. Frame waits, background results and posted jobs move on only when the test
 * calls World::Frame. The calls for waiting and background work take no World argument, and each
 * test that uses them creates a World first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace {

using engine::Task;
using engine::TaskSource;
using engine::World;

// The body runs up to its first wait as soon as it is called. It holds a reference to the source,
// not a copy, so the source must outlive the coroutine.
Task<int> Doubled(TaskSource<int>& source) {
    int v = co_await source.GetTask();
    co_return v * 2;
}

// Throws only after the source completes, so the failure happens in a resumed coroutine and not in
// the call that created it.
Task<int> Failing(TaskSource<int>& source) {
    co_await source.GetTask();
    throw std::runtime_error("load failed");
}

// The exception stored in the inner task is thrown again at the co_await, inside the try, so an
// ordinary handler catches it.
Task<std::string> Awaiter(TaskSource<int>& source) {
    try {
        co_await Failing(source);
        co_return "no failure";
    } catch (const std::runtime_error& e) {
        co_return std::string("caught: ") + e.what();
    }
}

TEST(Tasks, ResultTravelsToTheAwaiter) {
    TaskSource<int> source;
    Task<int> t = Doubled(source);
    EXPECT_FALSE(t.IsDone());
    source.SetResult(21);
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 42);
}

TEST(Tasks, FailureReachesTheAwaiterAsTheSameException) {
    TaskSource<int> source;
    Task<std::string> t = Awaiter(source);
    source.SetResult(1);
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), "caught: load failed");
}

TEST(Tasks, DroppedTaskRunsOnAndLogsItsFailure) {
    engine::LogCapture log;
    // The Task handle dies at the end of the block while its coroutine is still suspended. With
    // nobody left to receive the exception, the log is where it has to appear.
    TaskSource<int> source;
    { Task<int> dropped = Failing(source); }
    EXPECT_FALSE(log.Contains("load failed"));
    source.SetResult(1);
    EXPECT_TRUE(log.Contains("load failed"));
}

TEST(Tasks, WhenAllKeepsOrderAndFailsOnlyAfterEveryTaskFinished) {
    TaskSource<int> a, b, c;
    std::vector<Task<int>> tasks;
    tasks.push_back(Doubled(a));
    tasks.push_back(Failing(b));
    tasks.push_back(Doubled(c));
    Task<std::vector<int>> all = engine::WhenAll(std::move(tasks));
    // The middle task fails first, while the other two are still waiting.
    b.SetResult(0);
    EXPECT_FALSE(all.IsDone()) << "must wait for the others";
    a.SetResult(1);
    c.SetResult(3);
    ASSERT_TRUE(all.IsDone());
    EXPECT_THROW(all.Result(), std::runtime_error);

    TaskSource<int> x, y;
    std::vector<Task<int>> ok;
    ok.push_back(Doubled(x));
    ok.push_back(Doubled(y));
    auto both = engine::WhenAll(std::move(ok));
    // Completed in reverse order, yet the results follow the input order: 4 * 2 = 8, then 5 * 2 =
    // 10.
    y.SetResult(5);
    x.SetResult(4);
    EXPECT_EQ(both.Result(), (std::vector<int>{8, 10}));
}

Task<int> FramesLater(int* resumedOnFrame, World& world) {
    co_await engine::NextFrame();
    // The time counts from the frame that resumed the line above; two frames of 0.05 s make up 0.1
    // s.
    co_await engine::Seconds(0.1);
    *resumedOnFrame = static_cast<int>(world.GetTime().FrameCount());
    co_return 7;
}

TEST(Tasks, TasksCanWaitForFramesAndGameTime) {
    World world;
    int frame = 0;
    Task<int> t = FramesLater(&frame, world);
    // The limit of ten frames turns a wait that never ends into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 10 && !t.IsDone(); ++i) world.Frame(0.05f);
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 7);
    EXPECT_EQ(frame, 3);  // next frame (1), then 0.1 s later: frames 2 and 3
}

// The thread is noted after the wait, so it is the one that resumed this coroutine, not the one
// that did the work.
Task<void> AwaitAndNoteThread(Task<int>& t, int* value, std::thread::id* thread) {
    *value = co_await t;
    *thread = std::this_thread::get_id();
}

TEST(Tasks, BackgroundWorkCompletesOnTheMainThread) {
    World world;
    std::thread::id mainId = std::this_thread::get_id();
    std::thread::id workerId;
    Task<int> t = engine::RunInBackground([&] {
        workerId = std::this_thread::get_id();
        return 5;
    });
    std::thread::id completedOn;
    int value = 0;
    Task<void> check = AwaitAndNoteThread(t, &value, &completedOn);
    for (int i = 0; i < 200 && !check.IsDone(); ++i) {
        // Waiting for the workers first means the next frame finds the result ready to deliver.
        world.Workers().WaitIdle();
        world.Frame(1.0f / 60);
    }
    ASSERT_TRUE(check.IsDone());
    EXPECT_EQ(value, 5);
    EXPECT_NE(workerId, mainId);
    EXPECT_EQ(completedOn, mainId);
}

TEST(Tasks, BackgroundFailureTravelsToTheAwaiter) {
    World world;
    // The explicit return type is needed: a body that only throws would be deduced as void and not
    // match Task<int>.
    Task<int> t = engine::RunInBackground([]() -> int { throw std::runtime_error("decode failed"); });
    for (int i = 0; i < 200 && !t.IsDone(); ++i) {
        world.Workers().WaitIdle();
        world.Frame(1.0f / 60);
    }
    ASSERT_TRUE(t.IsDone());
    EXPECT_THROW(t.Result(), std::runtime_error);
}

TEST(MainThreadJobs, JobsFromThreeThreadsRunInOrderOnTheMainThread) {
    World world;
    // No lock guards this vector, because the posting threads never touch it; only the jobs do,
    // and they must run on the main thread.
    std::vector<std::pair<int, int>> ran;  // (thread, sequence)
    std::thread::id mainId = std::this_thread::get_id();
    std::atomic<bool> wrongThread{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i)
                world.Jobs().Post([&, t, i] {
                    if (std::this_thread::get_id() != mainId) wrongThread = true;
                    ran.emplace_back(t, i);
                });
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame";
    world.Frame(1.0f / 60);
    ASSERT_EQ(ran.size(), 300u);
    EXPECT_FALSE(wrongThread);
    // Starting at -1 makes 0 the first number expected from each thread. The order between threads
    // is left open.
    int last[3] = {-1, -1, -1};
    for (auto [t, i] : ran) {
        EXPECT_EQ(i, last[t] + 1) << "jobs of one thread keep their order";
        last[t] = i;
    }
}

TEST(MainThreadJobs, AFailingJobEndsTheDrainAndTheRestRunNextFrame) {
    World world;
    std::vector<int> ran;
    world.Jobs().Post([&] { ran.push_back(1); });
    world.Jobs().Post([] { throw std::runtime_error("job failed"); });
    world.Jobs().Post([&] { ran.push_back(3); });
    engine::LogCapture log;
    world.Frame(1.0f / 60);
    // The third job stays queued behind the failure and runs in the second frame.
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_TRUE(log.Contains("job failed"));
    world.Frame(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

}  // namespace

namespace {

TEST(Tasks, ASettledWorldDeliversBackgroundResultsOnTheNextFrameEveryTime) {
    engine::WorldOptions options;
    // With this option a single Frame waits for the 20 ms job, so the test needs neither a loop
    // nor WaitIdle.
    options.settleBackgroundWork = true;
    World world(options);
    Task<int> t = engine::RunInBackground([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 3;
    });
    world.Frame(1.0f / 60);
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 3);
}

}  // namespace
