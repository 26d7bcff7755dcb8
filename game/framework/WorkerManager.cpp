#include "game/framework/WorkerManager.h"

#include <utility>

namespace Tromlet {

void WorkerManager::OnCreate() {
    Worker = this;
    std::lock_guard<std::mutex> guard(_lock);
    _jobs.clear();
}

void WorkerManager::AddJob(Job action) {
    std::lock_guard<std::mutex> guard(_lock);
    _jobs.push_back(std::move(action));
}

size_t WorkerManager::PendingJobs() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _jobs.size();
}

bool WorkerManager::TakeJob(Job& job) {
    std::lock_guard<std::mutex> guard(_lock);
    if (_jobs.empty()) return false;
    job = std::move(_jobs.front());
    _jobs.pop_front();
    return true;
}

void WorkerManager::OnFrame() {
    // Jobs run outside the lock, so a job may add further jobs without waiting on itself.
    Job job;
    while (TakeJob(job))
        if (job) job();
}

}  // namespace Tromlet
