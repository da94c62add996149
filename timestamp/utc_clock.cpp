// readUtcClock: the system clock on Windows, the C++ system clock elsewhere, cut to the millisecond.
#include "timestamp/utc_clock.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <chrono>
#endif

UtcClockReading readUtcClock() {
#if defined(_WIN32)
  SYSTEMTIME now{};
  // Reads the system time in UTC, with calendar fields and milliseconds.
  GetSystemTime(&now);
  return UtcClockReading{
      now.wYear, now.wMonth,  now.wDay,
      now.wHour, now.wMinute, now.wSecond + static_cast<double>(now.wMilliseconds) * 0.001,
  };
#else
  using namespace std::chrono;
  // Flooring to milliseconds makes the subseconds below count whole milliseconds, which the 0.001
  // scaling relies on.
  const time_point now = floor<milliseconds>(system_clock::now());
  // Flooring rather than truncating gives UTC midnight on or before the instant, also for instants
  // before the epoch.
  const time_point today = floor<days>(now);
  const year_month_day date{today};
  // The time of day is split from the span since that midnight.
  const hh_mm_ss time{now - today};
  return UtcClockReading{
      static_cast<int>(date.year()),
      static_cast<std::int32_t>(static_cast<unsigned>(date.month())),
      static_cast<std::int32_t>(static_cast<unsigned>(date.day())),
      static_cast<std::int32_t>(time.hours().count()),
      static_cast<std::int32_t>(time.minutes().count()),
      static_cast<double>(time.seconds().count()) + static_cast<double>(time.subseconds().count()) * 0.001,
  };
#endif
}
