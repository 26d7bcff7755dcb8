#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/Persist.h"

namespace engine {
namespace {

// Writes may come from worker threads (analytics, screenshots beside the save) as well as the
// main thread.
std::mutex g_lock;
PersistProgress g_progress;
std::atomic<uint64_t> g_failures{0};

}  // namespace

uint64_t PersistFailures() { return g_failures.load(std::memory_order_acquire); }

PersistProgress Persisted() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_progress;
}

void ReportPersisted(uint64_t upTo, const std::string& error) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (error.empty()) {
        g_progress.kept = std::max(g_progress.kept, std::min(upTo, g_progress.handed));
    } else {
        ++g_progress.failures;
        g_progress.lastFailure = error;
        g_failures.store(g_progress.failures, std::memory_order_release);
    }
}

namespace detail {
uint64_t NoteWriteHanded() {
    std::lock_guard<std::mutex> lock(g_lock);
    return ++g_progress.handed;
}
}  // namespace detail

}  // namespace engine
