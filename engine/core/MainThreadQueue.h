#pragma once
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

// A thread-safe hand-off of jobs to the frame loop. Any thread may Post; the main thread runs
// the jobs in the order they were posted when the frame loop calls Drain. Jobs posted while a
// drain runs (by a job or by another thread) run in the same drain.
class MainThreadQueue {
public:
    using Job = std::function<void()>;

    void Post(Job job);
    // Runs jobs until the queue is empty. A job that throws ends the drain; the exception
    // travels to the caller and the remaining jobs stay queued for the next drain.
    int Drain();
    size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::deque<Job> _jobs;
};

}  // namespace engine
