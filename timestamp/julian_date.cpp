// Proleptic Gregorian calendar fields <-> Julian Dates, and the field arithmetic of timestamps.
//
// Day numbers are Julian Day Numbers: day 0 began at noon UT of 24 November -4714 (1 January
// 4713 BC in the Julian calendar). Instants keep the day apart from its fraction (jdTime), and
// local fields are worked out in whole microseconds, so that a time written as fields reads back
// exactly. Every intermediate below is an int64; the comments give its range over the supported
// days kFirstLocalDay ... kLastLocalDay (years -4714 ... 1465102), and none comes near 2^53 either.
#include "timestamp/julian_date.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
constexpr std::int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
constexpr std::int64_t kMicrosPerDay = 24 * kMicrosPerHour;
constexpr std::int64_t kSecondsPerDayInt = 86400;
constexpr std::int64_t kSecondsPerHalfDay = 43200;
// Above this a double no longer holds every integer, so a day count stops being a day.
constexpr double kLargestExactDouble = 9007199254740992.0;

constexpr std::int32_t kDaysInMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::int32_t kDaysBeforeMonth[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

// Day numbers a double may stand for without losing the day; a little slack either side of the
// supported range so that neighbouring zones and carries can still be told apart from garbage.
bool isPlausibleDayCount(double days) { return std::fabs(days) < 1e12; }

bool isSupportedDay(std::int64_t dayNumber) { return dayNumber >= kFirstLocalDay && dayNumber <= kLastLocalDay; }

}  // namespace

// Years before 1 are numbered without a 0, so -1, -5, -9 ... are the leap years there: the same
// years the day count treats as leap, which keeps Feb 29 and the day of the year consistent.
bool isLeapYear(std::int32_t year) {
  std::int64_t y = year < 0 ? std::int64_t{year} + 1 : year;
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::int32_t lastDayOfMonth(std::int32_t year, std::int32_t month) {
  if (month < 1 || month > 12) return 0;
  return (month == 2 && isLeapYear(year)) ? 29 : kDaysInMonth[month];
}

std::int32_t dayOfYear(std::int32_t year, std::int32_t month, std::int32_t date) {
  if (month < 1 || month > 12) return 0;
  return kDaysBeforeMonth[month] + ((month > 2 && isLeapYear(year)) ? 1 : 0) + date;
}

// The year is moved to start on 1 March so that the leap day ends it; then whole centuries of
// the Gregorian cycle (146097 days per 400 years, a quarter per century), 4-year spans of the
// century (1461 days, a quarter per year) and the March-based months are counted.
//   y = astronomical year (no year 0: -1 becomes 0) + 4800, March-based: [87, 1469902] for the
//       supported years, so floorDiv and floorMod matter only for years the callers refuse.
//   m = month counted from March: [0, 11].
//   centuries = y / 100: [0, 14699];  yearOfCentury = y % 100: [0, 99].
//   146097 * centuries / 4: [0, 536869950], the days before the century.
//   1461 * yearOfCentury / 4: [0, 36159], the days before the year within the century.
//   (153 * m + 2) / 5: [0, 337], the days before month m: the months from March run
//       31 30 31 30 31 (153 days) twice and then 31 31 (January, February).
//   32045: 1 March of astronomical year -4800 is day -32044, and `date` counts from 1.
// Any int32 year stays within int64, so out-of-range years give a wrong day, never overflow.
std::int64_t dayNumberFromCivil(std::int32_t year, std::int32_t month, std::int32_t date) {
  std::int64_t y = std::int64_t{year} + 4800 + (year < 0 ? 1 : 0);
  std::int64_t m = month;
  if (m <= 2) {
    m += 9;
    y -= 1;
  } else {
    m -= 3;
  }
  std::int64_t centuries = floorDiv(y, 100);
  std::int64_t yearOfCentury = floorMod(y, 100);
  return date + floorDiv(146097 * centuries, 4) + (1461 * yearOfCentury) / 4 + (153 * m + 2) / 5 - 32045;
}

// The inverse: peel off centuries, then years, then March-based months. Counting in quarter days
// (the factor 4, the + 3) makes a century 146097 and a year 1461 quarter days, so the leap day of
// every fourth year and every fourth century falls out of plain integer division.
//   a = 4 * (dayNumber + 32044) + 3, quarter days since 1 March -4800: [128183, 2147483647]; the
//       top is exactly 2^31 - 1 at kLastLocalDay, which is why the supported range ends there.
//   cycles = a / 146097: [0, 14699], whole centuries;  c = (a % 146097) / 4: [0, 36524], the day
//       within the century.
//   e = 4 * c + 3: [3, 146099], the same in quarter days;  y = e / 1461 + 100 * cycles: the
//       March-based year + 4800, [87, 1469902].
//   g = (e % 1461) / 4 + 1: [1, 366], the day of the March-based year.
//   k = 5 * g - 3: [2, 1827];  m = k / 153: [0, 11], the month from March (153 days per 5
//       months, as above);  date = (k % 153) / 5 + 1: [1, 31].
std::optional<CivilDate> civilFromDayNumber(std::int64_t dayNumber) {
  if (!isSupportedDay(dayNumber)) return std::nullopt;
  std::int64_t a = 4 * dayNumber + 128179;
  std::int64_t cycles = a / 146097;
  std::int64_t c = (a % 146097) / 4;
  std::int64_t e = 4 * c + 3;
  std::int64_t y = e / 1461 + 100 * cycles;
  std::int64_t g = (e % 1461) / 4 + 1;
  std::int64_t k = 5 * g - 3;
  std::int64_t m = k / 153;
  std::int64_t date = (k % 153) / 5 + 1;
  std::int64_t month = m < 10 ? m + 3 : m - 9;
  if (m >= 10) y += 1;
  y -= 4800;
  if (y <= 0) y -= 1;
  return CivilDate{static_cast<std::int32_t>(y), static_cast<std::int32_t>(month), static_cast<std::int32_t>(date)};
}

// Julian Day Number 0 fell on a Monday.
std::int32_t weekdayOfDayNumber(std::int64_t dayNumber) { return static_cast<std::int32_t>(floorMod(dayNumber, 7)); }

std::optional<JulianInstant> toJulianDate(std::int32_t offsetSeconds, std::int32_t year, std::int32_t month,
                                          std::int32_t date, std::int32_t hours, std::int32_t minutes, double seconds) {
  if (year == 0 || year < kFirstYear || month < 1 || month > 12 || date < 1 || date > 31) return std::nullopt;
  if (year == kFirstYear && (month < 11 || (month == 11 && date < 25))) return std::nullopt;
  if (!std::isfinite(seconds)) return std::nullopt;

  std::int64_t dayNumber = dayNumberFromCivil(year, month, date);
  // Whole hours and minutes are exact in 64 bits; only the seconds bring a fraction.
  std::int64_t wholeSeconds = std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60;
  std::int64_t wholeDays = floorDiv(wholeSeconds, kSecondsPerDayInt);
  double secondsDays = std::floor(seconds / kSecondsPerDay);
  if (!isPlausibleDayCount(secondsDays)) return std::nullopt;
  // Local seconds since the local midnight of localDay, 0 <= value < 2 days before the carry.
  double localSeconds =
      static_cast<double>(floorMod(wholeSeconds, kSecondsPerDayInt)) + (seconds - secondsDays * kSecondsPerDay);
  double localDayCount = static_cast<double>(dayNumber + wholeDays) + secondsDays;
  if (!isPlausibleDayCount(localDayCount)) return std::nullopt;
  std::int64_t localDay = static_cast<std::int64_t>(localDayCount);
  std::int64_t localMicros = std::llround(localSeconds * 1e6);
  localDay += floorDiv(localMicros, kMicrosPerDay);
  localSeconds -= static_cast<double>(floorDiv(localMicros, kMicrosPerDay) * kSecondsPerDayInt);
  if (!isSupportedDay(localDay)) return std::nullopt;

  // Seconds since the noon UT that opens Julian day localDay; the offset stays below a few days.
  double sinceNoon = localSeconds - static_cast<double>(std::int64_t{offsetSeconds} + kSecondsPerHalfDay);
  double carryDays = std::floor(sinceNoon / kSecondsPerDay);
  double remainder = sinceNoon - carryDays * kSecondsPerDay;
  double jdTime = remainder / kSecondsPerDay;
  if (jdTime >= 1.0) {
    jdTime = 0.0;
    carryDays += 1.0;
  }
  double day = static_cast<double>(localDay) + carryDays;
  return JulianInstant{day + jdTime, jdTime};
}

JulianInstant instantFromJulianDate(double jd) { return JulianInstant{jd, jd - std::floor(jd)}; }

std::optional<LocalFields> fromJulianDate(double jd, double jdTime, std::int32_t offsetSeconds,
                                          double timeCorrectionDays) {
  if (!std::isfinite(jd) || !std::isfinite(jdTime)) return std::nullopt;
  // jd is rounded, jdTime is not: the day under jd is the integer nearest to their difference.
  double wholeOfTime = std::floor(jdTime);
  double dayCount = std::nearbyint(jd - jdTime) + wholeOfTime;
  if (!isPlausibleDayCount(dayCount)) return std::nullopt;
  double fraction = jdTime - wholeOfTime;

  std::int64_t micros = std::llround(fraction * (kSecondsPerDay * 1e6)) +
                        (std::int64_t{offsetSeconds} + kSecondsPerHalfDay) * kMicrosPerSecond;
  std::int64_t localDay = static_cast<std::int64_t>(dayCount) + floorDiv(micros, kMicrosPerDay);
  std::int64_t microsOfDay = floorMod(micros, kMicrosPerDay);

  const std::optional<CivilDate> civil = civilFromDayNumber(localDay);
  if (!civil) return std::nullopt;

  // The correction moves the time of day only, wrapping within the local date.
  if (std::isfinite(timeCorrectionDays) && timeCorrectionDays != 0.0) {
    double correction = timeCorrectionDays - std::floor(timeCorrectionDays);
    microsOfDay = floorMod(microsOfDay + std::llround(correction * (kSecondsPerDay * 1e6)), kMicrosPerDay);
  }

  std::int64_t microsOfMinute = microsOfDay % kMicrosPerMinute;
  LocalFields out;
  out.year = civil->year;
  out.month = civil->month;
  out.date = civil->date;
  out.hours = static_cast<std::int32_t>(microsOfDay / kMicrosPerHour);
  out.minutes = static_cast<std::int32_t>(microsOfDay % kMicrosPerHour / kMicrosPerMinute);
  out.seconds = static_cast<std::int32_t>(microsOfMinute / kMicrosPerSecond);
  out.realSeconds = static_cast<double>(microsOfMinute) / 1e6;
  out.day = weekdayOfDayNumber(localDay);
  out.isLeapYear = isLeapYear(civil->year);
  out.doy = dayOfYear(civil->year, civil->month, civil->date);
  return out;
}

std::optional<JulianInstant> addTime(JulianInstant from, std::int32_t days, std::int32_t hours, std::int32_t minutes,
                                     double seconds) {
  if (!std::isfinite(from.jd) || !std::isfinite(from.jdTime) || !std::isfinite(seconds)) return std::nullopt;
  // Whole days travel through the day count, the rest through jdTime, so that the fraction
  // keeps its full resolution whatever the size of jd.
  std::int64_t wholeSeconds = std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60;
  double secondsDays = std::floor(seconds / kSecondsPerDay);
  double restSeconds =
      static_cast<double>(floorMod(wholeSeconds, kSecondsPerDayInt)) + (seconds - secondsDays * kSecondsPerDay);
  double fraction = from.jdTime + restSeconds / kSecondsPerDay;
  double carry = std::floor(fraction);
  fraction -= carry;
  if (fraction >= 1.0) {
    fraction = 0.0;
    carry += 1.0;
  }
  double day = std::nearbyint(from.jd - from.jdTime) + static_cast<double>(days) +
               static_cast<double>(floorDiv(wholeSeconds, kSecondsPerDayInt)) + secondsDays + carry;
  if (!(std::fabs(day) < kLargestExactDouble)) return std::nullopt;
  return JulianInstant{day + fraction, fraction};
}

std::optional<CivilDate> addCalendarMonths(CivilDate from, std::int32_t years, std::int32_t months) {
  std::int64_t monthIndex = std::int64_t{from.month} - 1 + months + 12 * std::int64_t{years};
  std::int64_t yearShift = floorDiv(monthIndex, 12);
  std::int64_t year = std::int64_t{from.year} + yearShift;
  // Plain addition: crossing from -1 to 1 lands on year 0, which is refused rather than skipped.
  if (year == 0 || year < kFirstYear || year > kLastYear) return std::nullopt;
  std::int32_t month = static_cast<std::int32_t>(monthIndex - 12 * yearShift + 1);
  std::int32_t newYear = static_cast<std::int32_t>(year);
  return CivilDate{newYear, month, std::min(from.date, lastDayOfMonth(newYear, month))};
}

std::optional<JulianInstant> addTo(JulianInstant from, std::int32_t offsetSeconds, std::int32_t years,
                                   std::int32_t months, std::int32_t days, std::int32_t hours, std::int32_t minutes,
                                   double seconds) {
  const std::optional<JulianInstant> moved = addTime(from, days, hours, minutes, seconds);
  if (!moved) return std::nullopt;
  const std::optional<LocalFields> fields = fromJulianDate(moved->jd, moved->jdTime, offsetSeconds);
  if (!fields) return std::nullopt;
  const std::optional<CivilDate> shifted =
      addCalendarMonths(CivilDate{fields->year, fields->month, fields->date}, years, months);
  if (!shifted) return std::nullopt;
  return toJulianDate(offsetSeconds, shifted->year, shifted->month, shifted->date, fields->hours, fields->minutes,
                      fields->realSeconds);
}

std::uint32_t compareMaskFromLetters(std::u16string_view text) {
  std::uint32_t mask = 0;
  for (char16_t letter : text) {
    switch (letter) {
      case u'Y': mask |= kCompareYear; break;
      case u'm': mask |= kCompareMonth; break;
      case u'd': mask |= kCompareDate; break;
      case u'H': mask |= kCompareHours; break;
      case u'M': mask |= kCompareMinutes; break;
      case u'S': mask |= kCompareSeconds; break;
      case u's': mask |= kCompareRealSeconds; break;
      case u'A': mask |= kCompareWeekday; break;
      default: break;
    }
  }
  return mask;
}

std::int32_t compareFields(const LocalFields& self, const LocalFields& other, std::uint32_t mask,
                           double realSecondsTolerance) {
  struct Selected {
    std::uint32_t bit;
    std::int32_t LocalFields::*field;
  };
  static constexpr Selected kOrder[] = {
      {kCompareYear, &LocalFields::year},       {kCompareMonth, &LocalFields::month},
      {kCompareDate, &LocalFields::date},       {kCompareWeekday, &LocalFields::day},
      {kCompareHours, &LocalFields::hours},     {kCompareMinutes, &LocalFields::minutes},
      {kCompareSeconds, &LocalFields::seconds},
  };
  for (const Selected& selected : kOrder) {
    if ((mask & selected.bit) == 0) continue;
    std::int64_t difference = std::int64_t{self.*selected.field} - other.*selected.field;
    if (difference != 0) {
      return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max()));
    }
  }
  if (mask & kCompareRealSeconds) {
    double difference = self.realSeconds - other.realSeconds;
    std::int32_t result = 0;
    if (difference > realSecondsTolerance) result = 1;
    if (difference < -realSecondsTolerance) result = -1;
    return result;
  }
  return 0;
}
