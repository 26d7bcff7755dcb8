#pragma once
#include <chrono>
#include <cstdint>

namespace Tromlet {

// The game clock: anchored once to the server's time at login, then moved on by the engine's real
// time since start-up, so that changing the device's clock does not move it.
class GameTime {
public:
    // A UTC date and time to the millisecond.
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

    // serverTime: Unix time in milliseconds, read at this moment.
    explicit GameTime(int64_t serverTime);

    // The server's time at the moment the application started.
    DateTime ServerLoginTime;

    DateTime CurrentTime() const;

    // Whole 24-hour periods in currentTime - pastTime, truncated toward zero.
    static int64_t DayElapse(int64_t currentTime, int64_t pastTime);
    static int64_t DayElapse(DateTime currentTime, DateTime pastTime);
    // Days between the two (UTC) calendar dates, whatever the time of day.
    static int64_t DayElapseWithoutDate(int64_t currentTime, int64_t pastTime);
    static int64_t DayElapseWithoutDate(DateTime currentTime, DateTime pastTime);
    // Whole seconds and minutes of currentTime - pastTime, truncated toward zero.
    static int64_t SecondElapse(int64_t currentTime, int64_t pastTime);
    static int64_t SecondElapse(DateTime currentTime, DateTime pastTime);
    static int64_t MinuteElapse(int64_t currentTime, int64_t pastTime);
    static int64_t MinuteElapse(DateTime currentTime, DateTime pastTime);

    static DateTime FromUnixMilliseconds(int64_t milliseconds);

private:
    // The engine's real time since start-up in whole seconds; 0 when no world runs.
    static int64_t SecondsSinceStartup();
};

}  // namespace Tromlet
