/*
 * Runs queued work on a fixed set of threads that share one mutex, with one condition for new work
 * and one for idleness.
 */
#include "engine/core/WorkerPool.h"

#include "engine/core/Log.h"

namespace engine {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the lock so that a worker about to sleep cannot miss the wake-up.
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

void WorkerPool::Submit(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _work.push_back(std::move(work));
    }
    _wake.notify_one();
}

void WorkerPool::WaitIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    // Running work has already left the queue, so _busy is checked too. Work must not call this
    // itself, as its own count would keep it waiting.
    _idle.wait(lock, [this] { return _work.empty() && _busy == 0; });
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_work.empty(); });
            // Stopping alone does not end a worker; it leaves once the queue is empty.
            if (_work.empty()) return;
            work = std::move(_work.front());
            _work.pop_front();
            ++_busy;
        }
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("background work failed: ") + e.what());
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            --_busy;
        }
        _idle.notify_all();
    }
}

}  // namespace engine
