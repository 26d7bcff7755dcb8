#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads for file reading and decoding, so the main thread never blocks on them.
class WorkerPool {
public:
    explicit WorkerPool(int threads = 2);
    ~WorkerPool();  // finishes the queued work, then joins
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Submit(std::function<void()> work);
    // Blocks until every submitted piece of work has run (for tests and shutdown).
    void WaitIdle();

private:
    void Run();
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _work;
    std::vector<std::thread> _threads;
    int _busy = 0;
    bool _stopping = false;
#ifdef __EMSCRIPTEN__
    // In a browser the work runs on the main thread between frames (web/WorkerPool.cpp).
    static void RunLater(void* self);
    void RunOne();
    long _timer = 0;
#endif
};

}  // namespace engine
