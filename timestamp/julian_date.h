// Proleptic Gregorian calendar fields <-> Julian Dates, and the field arithmetic of timestamps.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Local day numbers are Julian Day Numbers of local dates: 1 is 25 November -4714,
// kLastLocalDay is 18 October 1465102, the last day the stored 32-bit fields can describe.
inline constexpr std::int64_t kFirstLocalDay = 1;
inline constexpr std::int64_t kLastLocalDay = 536838867;
inline constexpr std::int32_t kFirstYear = -4714;
inline constexpr std::int32_t kLastYear = 1465102;

inline constexpr double kSecondsPerDay = 86400.0;

// Years have no 0: the year before 1 is -1.
struct CivilDate {
  std::int32_t year;
  std::int32_t month;  // 1 ... 12
  std::int32_t date;   // 1 ... 31
};

// An instant: jd in days of Universal Time beginning at noon, and jdTime, the fraction of the
// Julian day kept beside it (0 <= jdTime < 1) because jd alone resolves only ~40 us.
struct JulianInstant {
  double jd;
  double jdTime;
};

// The local view of an instant in one zone.
struct LocalFields {
  std::int32_t year;
  std::int32_t month;
  std::int32_t date;
  std::int32_t hours;
  std::int32_t minutes;
  std::int32_t seconds;  // realSeconds truncated
  double realSeconds;    // 0 <= value < 60, whole microseconds
  std::int32_t day;      // weekday: 0 = Monday ... 6 = Sunday
  std::int32_t doy;      // 1 = 1 January
  bool isLeapYear;
};

bool isLeapYear(std::int32_t year);
std::int32_t lastDayOfMonth(std::int32_t year, std::int32_t month);  // month 1 ... 12
std::int32_t dayOfYear(std::int32_t year, std::int32_t month, std::int32_t date);

// Julian Day Number of a date; the date must satisfy 1 <= month <= 12 and year != 0.
// A day past the end of its month carries into the next one.
std::int64_t dayNumberFromCivil(std::int32_t year, std::int32_t month, std::int32_t date);
// Inverse of dayNumberFromCivil; empty outside kFirstLocalDay ... kLastLocalDay.
std::optional<CivilDate> civilFromDayNumber(std::int64_t dayNumber);
// 0 = Monday for any day number.
std::int32_t weekdayOfDayNumber(std::int64_t dayNumber);

// Local calendar fields in a zone offsetSeconds east of UT to an instant. Day 29 ... 31 of a
// shorter month and hours, minutes, seconds of any size or sign carry into the larger units.
// Empty for year 0, month or day out of 1 ... 12 / 1 ... 31, a date before 25 November -4714, a
// non-finite seconds value, or a result whose local day lies outside kFirstLocalDay ... kLastLocalDay.
std::optional<JulianInstant> toJulianDate(std::int32_t offsetSeconds, std::int32_t year, std::int32_t month,
                                          std::int32_t date, std::int32_t hours, std::int32_t minutes, double seconds);

// The local fields of an instant. Date and time of day come from one quantity (the day under jd,
// jdTime and the offset) rounded to the microsecond, so whole times read back whole.
// timeCorrectionDays shifts only the time of day, wrapping within the local date (a non-finite
// correction counts as 0). Empty when jd or jdTime is not finite or the local day lies outside
// kFirstLocalDay ... kLastLocalDay.
std::optional<LocalFields> fromJulianDate(double jd, double jdTime, std::int32_t offsetSeconds,
                                          double timeCorrectionDays = 0.0);

// The instant for an assignment of a whole Julian Date: jdTime = jd - floor(jd).
JulianInstant instantFromJulianDate(double jd);

// Time part of add: moves the instant by days, hours, minutes and seconds, carrying the fraction
// through jdTime. Empty when the result is not finite.
std::optional<JulianInstant> addTime(JulianInstant from, std::int32_t days, std::int32_t hours, std::int32_t minutes,
                                     double seconds);

// Calendar part of add: shifts the year and month by whole months and clamps the date to the
// new month's last day (31 January + 1 month = 28/29 February). Empty for year 0 or a year
// outside kFirstYear ... kLastYear.
std::optional<CivilDate> addCalendarMonths(CivilDate from, std::int32_t years, std::int32_t months);

// The whole add: time part, then the calendar part on the local fields that result, rebuilt in
// the same zone. Days and time go before months and years. Empty when any step refuses.
std::optional<JulianInstant> addTo(JulianInstant from, std::int32_t offsetSeconds, std::int32_t years,
                                   std::int32_t months, std::int32_t days, std::int32_t hours, std::int32_t minutes,
                                   double seconds);

// Field selection for compareFields, one bit per letter of a field string.
enum CompareFieldBit : std::uint32_t {
  kCompareYear = 0x01,         // Y
  kCompareMonth = 0x02,        // m
  kCompareDate = 0x04,         // d
  kCompareHours = 0x08,        // H
  kCompareMinutes = 0x10,      // M
  kCompareSeconds = 0x20,      // S
  kCompareRealSeconds = 0x40,  // s, within a tolerance
  kCompareWeekday = 0x80,      // A
};

// Mask of the known letters in text; other characters are ignored.
std::uint32_t compareMaskFromLetters(std::u16string_view text);

// Signed difference of the first differing selected integer field (order: year, month, date,
// weekday, hours, minutes, seconds), else -1/0/1 for realSeconds beyond the tolerance, else 0.
std::int32_t compareFields(const LocalFields& self, const LocalFields& other, std::uint32_t mask,
                           double realSecondsTolerance);
