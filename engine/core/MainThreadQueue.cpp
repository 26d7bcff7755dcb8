/*
 * Passes jobs between threads through one locked deque, taken from the front so that they run in
 * posting order.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(Job job) {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.push_back(std::move(job));
}

int MainThreadQueue::Drain() {
    int ran = 0;
    for (;;) {
        Job job;
        {
            // The lock ends with this block, so a running job can itself call Post.
            std::lock_guard<std::mutex> lock(_mutex);
            if (_jobs.empty()) return ran;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        ++ran;
        job();
    }
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _jobs.size();
}

}  // namespace engine
