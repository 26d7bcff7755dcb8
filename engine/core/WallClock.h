#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// The calendar time the game reads (a login's device time, a score's date, an analytics entry).
// Normally the system clock; a recorded or replayed session sets a stand-in that starts at the
// recorded moment and moves with the world's clock, so its replay reads the same times.
class WallClock {
public:
    // Milliseconds since 1970-01-01 UTC.
    static int64_t NowMilliseconds();
    static int64_t NowSeconds() { return NowMilliseconds() / 1000; }
    // An empty source goes back to the system clock. Main thread only.
    static void SetSource(std::function<int64_t()> milliseconds);
    static int64_t SystemMilliseconds();
};

}  // namespace engine
