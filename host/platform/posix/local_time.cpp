// Local time through the C library's time zone database.
#include "host/platform/local_time.h"

namespace host::platform {

std::optional<LocalTime> toLocalTime(std::int64_t secondsSinceEpoch) {
  const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
  LocalTime local{};
  if (!localtime_r(&seconds, &local.fields)) return std::nullopt;
  local.offsetSeconds = local.fields.tm_gmtoff;
  return local;
}

std::optional<std::int64_t> fromLocalTime(const std::tm& fields) {
  std::tm normalised = fields;
  normalised.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&normalised);
  if (seconds == static_cast<std::time_t>(-1)) {
    // -1 is also one second before 1970; only then does it read back as the same fields.
    std::tm check{};
    if (!localtime_r(&seconds, &check) || check.tm_year != normalised.tm_year || check.tm_yday != normalised.tm_yday ||
        check.tm_hour != normalised.tm_hour || check.tm_min != normalised.tm_min || check.tm_sec != normalised.tm_sec)
      return std::nullopt;
  }
  return static_cast<std::int64_t>(seconds);
}

}  // namespace host::platform
