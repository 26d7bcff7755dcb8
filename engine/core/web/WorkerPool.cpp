#include "engine/core/WorkerPool.h"

#include <emscripten/eventloop.h>

#include "engine/core/Log.h"

namespace engine {

// The page has no threads: the pool's work runs on the main thread, one piece per turn of the
// browser's event loop, between frames. The queue and its order are the same as on a desktop.
WorkerPool::WorkerPool(int) {}

WorkerPool::~WorkerPool() {
    _stopping = true;
    // Finishes the queued work, as the threaded pool does before it joins.
    WaitIdle();
    if (_timer) emscripten_clear_timeout(_timer);
}

void WorkerPool::Submit(std::function<void()> work) {
    _work.push_back(std::move(work));
    if (_timer == 0) _timer = emscripten_set_timeout(&WorkerPool::RunLater, 0, this);
}

void WorkerPool::WaitIdle() {
    while (!_work.empty()) RunOne();
}

void WorkerPool::RunLater(void* self) {
    auto* pool = static_cast<WorkerPool*>(self);
    pool->_timer = 0;
    pool->RunOne();
    if (!pool->_work.empty()) pool->_timer = emscripten_set_timeout(&WorkerPool::RunLater, 0, pool);
}

void WorkerPool::RunOne() {
    if (_work.empty()) return;
    std::function<void()> work = std::move(_work.front());
    _work.pop_front();
    ++_busy;
    try {
        work();
    } catch (const std::exception& e) {
        Log::Error(std::string("background work failed: ") + e.what());
    }
    --_busy;
}

void WorkerPool::Run() {}

}  // namespace engine
