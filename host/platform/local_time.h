// Local civil time of the system's time zone, for the host's Date class.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace host::platform {

struct LocalTime {
  std::tm fields;
  std::int64_t offsetSeconds;  // local time minus Universal Time
};

// Nothing when the system cannot express the time.
std::optional<LocalTime> toLocalTime(std::int64_t secondsSinceEpoch);
// Fields out of their range carry over (month 13 is January of the next year), as mktime does.
std::optional<std::int64_t> fromLocalTime(const std::tm& fields);

}  // namespace host::platform
