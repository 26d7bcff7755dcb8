/*
 * Checks the game clock and its elapsed-time helpers. The clock test swaps the engine's real clock
 * for a variable and runs a frame after each change, so time moves only when the test says so. The
 * other tests pass fixed moments, as Unix milliseconds or as DateTime values, and separate two
 * ways of counting days: full 24-hour spans and calendar dates.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/World.h"
#include "game/framework/GameTime.h"

namespace {

using Tromlet::GameTime;
using namespace std::chrono;

constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

GameTime::DateTime At(int y, unsigned mo, unsigned d, int h, int mi) {
    return GameTime::DateTime(sys_days(year(y) / mo / d) + hours(h) + minutes(mi));
}

TEST(GameTimeTest, CurrentTimeRunsOnTheEngineClockFromTheServerTime) {
    double now = 10.0;
    engine::WorldOptions options;
    // The lambda holds a reference, so assigning to now moves the engine clock at the next frame.
    options.realClock = [&now] { return now; };
    engine::World world(std::move(options));
    world.Frame(0.016f);

    GameTime clock(0);
    EXPECT_EQ(clock.CurrentTime(), GameTime::DateTime{});
    // The login time is the server time less the engine clock's reading: 0 - 10 s. Adding the
    // reading back gives the current time.
    EXPECT_EQ(clock.ServerLoginTime, GameTime::DateTime{} - seconds(10));

    // 15.9 is read as 15, so the result is -10 + 15 = 5 seconds.
    now = 15.9;  // whole seconds only
    world.Frame(0.016f);
    EXPECT_EQ(clock.CurrentTime(), GameTime::DateTime{} + seconds(5));

    // Made at reading 15.9 and asked at once, so the reading cancels out and the 123 milliseconds
    // survive.
    GameTime later(1'700'000'000'123);
    EXPECT_EQ(later.CurrentTime(), GameTime::FromUnixMilliseconds(1'700'000'000'123));
}

TEST(GameTimeTest, ElapsedTimesTruncateTowardZero) {
    const int64_t t = 1'700'000'000'000;
    EXPECT_EQ(GameTime::DayElapse(t + 23 * kHour + 59 * kMinute, t), 0);
    EXPECT_EQ(GameTime::DayElapse(t + 2 * kDay + 1, t), 2);
    // -25 hours is -1.04 days, which gives -1; rounding down would give -2.
    EXPECT_EQ(GameTime::DayElapse(t, t + kDay + kHour), -1);
    EXPECT_EQ(GameTime::SecondElapse(t + 1900, t), 1);
    EXPECT_EQ(GameTime::SecondElapse(t - 1900, t), -1);
    EXPECT_EQ(GameTime::MinuteElapse(t + 119'999, t), 1);
    EXPECT_EQ(GameTime::MinuteElapse(t - 119'999, t), -1);
    EXPECT_EQ(GameTime::SecondElapse(GameTime::FromUnixMilliseconds(t + 1900), GameTime::FromUnixMilliseconds(t)), 1);
}

TEST(GameTimeTest, DayElapseWithoutDateCountsCalendarDaysInUtc) {
    EXPECT_EQ(GameTime::DayElapseWithoutDate(At(2024, 3, 2, 0, 1), At(2024, 3, 1, 23, 59)), 1);
    EXPECT_EQ(GameTime::DayElapse(At(2024, 3, 2, 0, 1), At(2024, 3, 1, 23, 59)), 0);
    EXPECT_EQ(GameTime::DayElapseWithoutDate(At(2024, 3, 1, 23, 59), At(2024, 3, 1, 0, 0)), 0);
    // 28 February to 1 March passes 29 February in 2024, hence two days and not one.
    EXPECT_EQ(GameTime::DayElapseWithoutDate(At(2024, 2, 28, 12, 0), At(2024, 3, 1, 12, 0)), -2);  // leap year
    // Before 1970 the dates still fall on whole days.
    const int64_t lateOn31Dec1969 = -1 * kMinute;
    // One minute before the epoch is day -1 and 1 ms after it is day 0, a difference of 1.
    // Division toward zero would put both on day 0.
    EXPECT_EQ(GameTime::DayElapseWithoutDate(int64_t{1}, lateOn31Dec1969), 1);
}

}  // namespace
