/*
 * Keeps time as an anchor plus elapsed seconds, and measures the distance between two moments. The
 * constructor subtracts the engine's uptime from the server's time and CurrentTime adds the uptime
 * at the moment of the call, so both must see the same running world for the sum to hold. The
 * overloads that take integers convert Unix milliseconds and hand over to the DateTime ones.
 */
#include "game/framework/GameTime.h"

#include "engine/core/World.h"

namespace Tromlet {

using std::chrono::duration_cast;
using std::chrono::floor;
using Days = std::chrono::days;
using Minutes = std::chrono::minutes;
using Seconds = std::chrono::seconds;

// With a server time of 1,000,000 ms and 40 s of uptime the anchor is 960,000 ms; at 100 s of
// uptime CurrentTime gives 1,060,000 ms.
GameTime::GameTime(int64_t serverTime)
    : ServerLoginTime(FromUnixMilliseconds(serverTime) - Seconds(SecondsSinceStartup())) {}

GameTime::DateTime GameTime::CurrentTime() const { return ServerLoginTime + Seconds(SecondsSinceStartup()); }

int64_t GameTime::SecondsSinceStartup() {
    engine::World* world = engine::World::Current();
    return world ? static_cast<int64_t>(world->GetTime().RealTimeSinceStartup()) : 0;
}

GameTime::DateTime GameTime::FromUnixMilliseconds(int64_t milliseconds) {
    return DateTime(std::chrono::milliseconds(milliseconds));
}

// duration_cast truncates toward zero, which is what every elapse below asks for.
int64_t GameTime::DayElapse(DateTime currentTime, DateTime pastTime) {
    return duration_cast<Days>(currentTime - pastTime).count();
}

// Both moments are cut to midnight first, so from 23:59 to 00:01 the next day is 1 here but 0 in
// DayElapse.
int64_t GameTime::DayElapseWithoutDate(DateTime currentTime, DateTime pastTime) {
    return (floor<Days>(currentTime) - floor<Days>(pastTime)).count();
}

int64_t GameTime::SecondElapse(DateTime currentTime, DateTime pastTime) {
    return duration_cast<Seconds>(currentTime - pastTime).count();
}

int64_t GameTime::MinuteElapse(DateTime currentTime, DateTime pastTime) {
    return duration_cast<Minutes>(currentTime - pastTime).count();
}

int64_t GameTime::DayElapse(int64_t currentTime, int64_t pastTime) {
    return DayElapse(FromUnixMilliseconds(currentTime), FromUnixMilliseconds(pastTime));
}

int64_t GameTime::DayElapseWithoutDate(int64_t currentTime, int64_t pastTime) {
    return DayElapseWithoutDate(FromUnixMilliseconds(currentTime), FromUnixMilliseconds(pastTime));
}

int64_t GameTime::SecondElapse(int64_t currentTime, int64_t pastTime) {
    return SecondElapse(FromUnixMilliseconds(currentTime), FromUnixMilliseconds(pastTime));
}

int64_t GameTime::MinuteElapse(int64_t currentTime, int64_t pastTime) {
    return MinuteElapse(FromUnixMilliseconds(currentTime), FromUnixMilliseconds(pastTime));
}

}  // namespace Tromlet
