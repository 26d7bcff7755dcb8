/*
 * Logs task failures that no awaiter picked up, and joins several tasks without results into one.
 */
#include "engine/core/Task.h"

#include "engine/core/Log.h"

namespace engine {

void ReportUnobservedTaskFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("An asynchronous operation failed: ") + e.what());
    } catch (...) {
        Log::Error("An asynchronous operation failed with an unknown error.");
    }
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            // Keeps the first failure and goes on waiting, so the joined task fails only after
            // every task has ended.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace engine
