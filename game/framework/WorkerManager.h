#pragma once
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tromlet {

// The hub's main-thread job queue: outside services hand work to it from their own threads, and
// it runs that work in order on the main thread during the next frame.
class WorkerManager : public engine::Component {
public:
    using Job = std::function<void()>;

    // The most recently created queue.
    static inline engine::Ref<WorkerManager> Worker;

    // Callable from any thread.
    void AddJob(Job action);
    size_t PendingJobs() const;

protected:
    void OnCreate() override;
    // Runs every waiting job, also those added while it runs. A job that throws ends the drain;
    // the rest wait for the next frame.
    void OnFrame() override;

private:
    bool TakeJob(Job& job);

    mutable std::mutex _lock;
    std::deque<Job> _jobs;
};

}  // namespace Tromlet
