/*
 * Answers every time query through a replaceable source kept in a function-local static, and falls
 * back to the system clock whenever that source is empty.
 */
#include "engine/core/WallClock.h"

#include <chrono>

namespace engine {
namespace {

std::function<int64_t()>& Source() {
    static std::function<int64_t()> source;
    return source;
}

}  // namespace

int64_t WallClock::SystemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t WallClock::NowMilliseconds() { return Source() ? Source()() : SystemMilliseconds(); }

void WallClock::SetSource(std::function<int64_t()> milliseconds) { Source() = std::move(milliseconds); }

}  // namespace engine
