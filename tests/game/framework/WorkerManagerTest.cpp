/*
 * Checks the job queue that hands work to the main thread. `AddJob` only stores a job, from
 * whichever thread calls it, and the next world frame drains the queue in order. The drain goes on
 * until the queue is empty, so it includes jobs added meanwhile, unless a job throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "game/framework/WorkerManager.h"
#include "tests/game/framework/HubTestWorld.h"

namespace {

using Tromlet::WorkerManager;

class WorkerManagerTest : public HubTestWorld {
protected:
    void SetUp() override {
        HubTestWorld::SetUp();
        worker = &world->CreateObject("Hub").Add<WorkerManager>();
        Frames(1);
    }
    WorkerManager* worker = nullptr;
    std::vector<std::string> ran;
};

TEST_F(WorkerManagerTest, TheNewestQueueIsTheClassWideOne) {
    EXPECT_EQ(WorkerManager::Worker.Get(), worker);
    WorkerManager& newer = world->CreateObject("Other").Add<WorkerManager>();
    EXPECT_EQ(WorkerManager::Worker.Get(), &newer);
}

TEST_F(WorkerManagerTest, JobsFromABackgroundThreadRunInOrderOnTheMainThreadNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    // The name is captured by value because the jobs run after the loop has ended. `ran` and
    // `threads` need no lock, as only the jobs touch them and those run on the main thread.
    std::thread background([&] {
        for (const char* name : {"first", "second", "third"})
            worker->AddJob([&, name] {
                ran.push_back(name);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // Joining first guarantees that all three jobs are queued before the frame, so the empty list
    // proves that adding runs nothing.
    background.join();
    EXPECT_TRUE(ran.empty());

    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    for (auto id : threads) EXPECT_EQ(id, mainThread);
    EXPECT_EQ(worker->PendingJobs(), 0u);
}

TEST_F(WorkerManagerTest, AJobAddedByAJobRunsInTheSameDrain) {
    worker->AddJob([&] {
        ran.push_back("outer");
        worker->AddJob([&] { ran.push_back("inner"); });
    });
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(WorkerManagerTest, AThrowingJobEndsTheDrainAndTheRestRunNextFrame) {
    worker->AddJob([&] { ran.push_back("before"); });
    worker->AddJob([] { throw std::runtime_error("job broke"); });
    worker->AddJob([&] { ran.push_back("after"); });

    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"before"}));
    EXPECT_EQ(log.CountContaining("job broke"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    // The broken job is not retried; the drain resumes with the one behind it.
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
}

}  // namespace
