// The one place that asks the operating system for the time: Universal Time as calendar fields.
#pragma once

#include <cstdint>

struct UtcClockReading {
  std::int32_t year;
  std::int32_t month;  // 1 ... 12
  std::int32_t day;    // 1 ... 31
  std::int32_t hour;
  std::int32_t minute;
  double seconds;  // whole seconds plus milliseconds, like the system clock reports them
};

UtcClockReading readUtcClock();
