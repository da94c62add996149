// Local time from the system's time zone rules. The C runtime's localtime refuses times before
// 1970 and its mktime ignores the system zone, so the calendar arithmetic is our own and only
// the zone's offset at a moment comes from Windows.
#include "host/platform/local_time.h"

#include <windows.h>

namespace host::platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 ... 12).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  year -= month <= 2;
  const std::int64_t era = floorDivide(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

std::tm civilFromSeconds(std::int64_t seconds) {
  const std::int64_t days = floorDivide(seconds, kSecondsPerDay);
  const std::int64_t secondOfDay = seconds - days * kSecondsPerDay;
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = floorDivide(shifted, 146097);
  const std::int64_t dayOfEra = shifted - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2);
  std::tm fields{};
  fields.tm_year = static_cast<int>(year - 1900);
  fields.tm_mon = static_cast<int>(month - 1);
  fields.tm_mday = static_cast<int>(day);
  fields.tm_hour = static_cast<int>(secondOfDay / 3600);
  fields.tm_min = static_cast<int>(secondOfDay / 60 % 60);
  fields.tm_sec = static_cast<int>(secondOfDay % 60);
  fields.tm_wday = static_cast<int>(floorDivide(days + 4, 7) * -7 + days + 4);  // 1970-01-01 was a Thursday
  fields.tm_yday = static_cast<int>(days - daysFromCivil(year, 1, 1));
  return fields;
}

// Local time minus Universal Time at the moment, from the system's zone rules.
std::optional<std::int64_t> offsetAt(std::int64_t seconds) {
  // FILETIME counts 100 ns from 1601-01-01, 11644473600 s before 1970.
  const std::int64_t ticks = (seconds + 11644473600) * 10000000;
  if (ticks < 0) return std::nullopt;
  FILETIME universal{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME universalFields{};
  SYSTEMTIME localFields{};
  if (!FileTimeToSystemTime(&universal, &universalFields) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universalFields, &localFields))
    return std::nullopt;
  FILETIME local{};
  if (!SystemTimeToFileTime(&localFields, &local)) return std::nullopt;
  const std::int64_t localTicks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime);
  return floorDivide(localTicks - ticks, 10000000);
}

}  // namespace

std::optional<LocalTime> toLocalTime(std::int64_t secondsSinceEpoch) {
  const std::optional<std::int64_t> offset = offsetAt(secondsSinceEpoch);
  if (!offset) return std::nullopt;
  return LocalTime{civilFromSeconds(secondsSinceEpoch + *offset), *offset};
}

std::optional<std::int64_t> fromLocalTime(const std::tm& fields) {
  // Months beyond 0 ... 11 carry into years; days, hours, minutes and seconds simply add up.
  const std::int64_t month = fields.tm_mon;
  const std::int64_t year = std::int64_t{fields.tm_year} + 1900 + floorDivide(month, 12);
  const std::int64_t localSeconds =
      (daysFromCivil(year, month - floorDivide(month, 12) * 12 + 1, 1) + fields.tm_mday - 1) * kSecondsPerDay +
      std::int64_t{fields.tm_hour} * 3600 + std::int64_t{fields.tm_min} * 60 + fields.tm_sec;
  // The offset at the local reading taken as Universal Time, corrected once for a change between.
  const std::optional<std::int64_t> guess = offsetAt(localSeconds);
  if (!guess) return std::nullopt;
  const std::optional<std::int64_t> offset = offsetAt(localSeconds - *guess);
  if (!offset) return std::nullopt;
  return localSeconds - *offset;
}

}  // namespace host::platform
