// readUtcClock over the POSIX real-time clock, cut to the millisecond.
#include "timestamp/utc_clock.h"

#include <ctime>

UtcClockReading readUtcClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    const long milliseconds = now.tv_nsec / 1'000'000;
    return UtcClockReading{
        utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
        // A leap second (tm_sec 60) carries into the next minute, as toJulianDate allows.
        utc.tm_sec + static_cast<double>(milliseconds) * 0.001,
    };
}
