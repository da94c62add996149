// Julian-date conversion, local field derivation, add arithmetic and field comparison.
#include "timestamp/julian_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Days since 1 January 1970 of a proleptic Gregorian date with a year 0 (the chrono library's
// days_from_civil), as an independent check of the day count.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Shifts the year so that it starts in March; the leap day then falls at the end of the year,
  // and month lengths follow the (153 * month + 2) / 5 rule.
  y -= m <= 2;
  // Floor division into 400-year eras of 146097 days; the y - 399 term rounds negative years down
  // rather than toward zero.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Counts the day within the March-based year: March is month 0 and January and February are
  // months 10 and 11.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Worked example for 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306 and doe = 135080. Then
  // 4 * 146097 + 135080 = 719468, and subtracting 719468 gives day 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kJulianDayOf1970 = 2440588;

// The calendar being tested has no year 0, so a negative year moves up by one to astronomical
// numbering (-1 becomes 0 and -4714 becomes -4713). Adding the Julian day of 1970 turns the day
// count into a Julian day number, so 1970-01-01 gives 2440588.
std::int64_t independentDayNumber(std::int32_t year, std::int32_t month, std::int32_t date) {
  std::int64_t astronomicalYear = year < 0 ? year + 1 : year;
  return daysFromCivil(astronomicalYear, static_cast<unsigned>(month), static_cast<unsigned>(date)) + kJulianDayOf1970;
}

// Reports a missing instant or missing fields as a test failure, and returns default fields so
// that the caller's own checks fail instead of dereferencing an empty optional.
LocalFields fieldsOf(std::optional<JulianInstant> instant, std::int32_t offset) {
  EXPECT_TRUE(instant);
  if (!instant) return {};
  std::optional<LocalFields> fields = fromJulianDate(instant->jd, instant->jdTime, offset);
  EXPECT_TRUE(fields) << instant->jd;
  return fields.value_or(LocalFields{});
}

// Local seconds counted from an arbitrary origin, for checking steps between whole times.
std::int64_t localSecondCount(const LocalFields& f) {
  // Only differences of this count are used, so its origin does not matter. The fraction in
  // realSeconds is left out.
  return dayNumberFromCivil(f.year, f.month, f.date) * 86400 + f.hours * 3600 + f.minutes * 60 + f.seconds;
}

struct KnownInstant {
  std::int32_t offset, year, month, date, hours;
  double jd, jdTime;
};

// The Julian date is counted from noon, so midnight UT falls on .5. At offset 32400 (9 hours
// east), local midnight on 2000-01-01 is 15:00 UT the day before: 2451544.5 - 0.375 = 2451544.125.
// In every case jdTime equals the fractional part of jd.
TEST(JulianDate, KnownInstants) {
  const KnownInstant cases[] = {
      {0, 2000, 1, 1, 12, 2451545.0, 0.0},
      {32400, 2000, 1, 1, 12, 2451544.625, 0.625},
      {32400, 2000, 1, 1, 0, 2451544.125, 0.125},
      {0, 1858, 11, 17, 0, 2400000.5, 0.5},
      {0, -4714, 11, 25, 0, 0.5, 0.5},
      {0, 1, 1, 1, 0, 1721425.5, 0.5},
      {0, -1, 12, 31, 0, 1721424.5, 0.5},
      {0, 1582, 10, 15, 0, 2299160.5, 0.5},
  };
  for (const KnownInstant& c : cases) {
    JulianInstant instant = toJulianDate(c.offset, c.year, c.month, c.date, c.hours, 0, 0.0).value();
    EXPECT_DOUBLE_EQ(instant.jd, c.jd) << c.year << "-" << c.month << "-" << c.date;
    EXPECT_DOUBLE_EQ(instant.jdTime, c.jdTime) << c.year << "-" << c.month << "-" << c.date;
  }
}

TEST(JulianDate, RejectsFieldsOutsideTheCalendarAndRange) {
  struct Fields {
    std::int32_t offset, year, month, date, hours, minutes;
    double seconds;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // Rejected cases include year 0, a local time one second before the first supported instant,
  // dates after 1465102-10-18, months 0 and 13, dates 0 and 32, and hours that carry past either
  // end of the range. Seconds that are NaN, infinite or huge are refused as well.
  const Fields rejected[] = {
      {0, 0, 1, 1, 0, 0, 0.0},
      {0, -4714, 11, 24, 23, 59, 59.0},
      {0, -4714, 10, 30, 0, 0, 0.0},
      {0, -4715, 12, 31, 0, 0, 0.0},
      {0, 2000, 0, 1, 0, 0, 0.0},
      {0, 2000, 13, 1, 0, 0, 0.0},
      {0, 2000, 1, 0, 0, 0, 0.0},
      {0, 2000, 1, 32, 0, 0, 0.0},
      {0, 1465102, 10, 19, 0, 0, 0.0},
      {0, 1465102, 10, 18, 24, 0, 0.0},
      {0, -4714, 11, 25, -1, 0, 0.0},
      {0, kMax, 12, 31, kMax, kMax, 1e300},
      {0, kMin, 1, 1, 0, 0, 0.0},
      {0, 2000, 1, 1, 0, 0, std::nan("")},
      {0, 2000, 1, 1, 0, 0, std::numeric_limits<double>::infinity()},
      {0, 1465102, 10, 18, kMax, kMax, 0.0},
      {0, 2000, 1, 1, 0, 0, -1e300},
  };
  for (const Fields& f : rejected) {
    EXPECT_FALSE(toJulianDate(f.offset, f.year, f.month, f.date, f.hours, f.minutes, f.seconds))
        << f.year << "-" << f.month << "-" << f.date << " " << f.hours;
  }
  // The ends of the range themselves are accepted, and far carries that land inside too.
  EXPECT_GT(toJulianDate(0, 1465102, 10, 18, 23, 59, 59.999).value().jd, 0.0);
  // At offset -50400 (14 hours west), local midnight on the first day is 14:00 UT, which is still
  // inside the range.
  EXPECT_GT(toJulianDate(-50400, -4714, 11, 25, 0, 0, 0.0).value().jd, 0.0);
  // Minus 2^31 hours carries about 89 million days back from the last day, which stays inside the
  // range. The expected count is computed in int64, because hours * 3600 overflows int32.
  std::optional<JulianInstant> carried =
      toJulianDate(0, 1465102, 10, 18, std::numeric_limits<std::int32_t>::min(), 0, 0.0);
  EXPECT_EQ(localSecondCount(fieldsOf(carried, 0)),
            kLastLocalDay * 86400 + std::int64_t{std::numeric_limits<std::int32_t>::min()} * 3600);
}

TEST(JulianDate, DayCountMatchesAnIndependentCount) {
  // The dates include the first day, a leap day in year -1 (astronomical year 0), the step from -1
  // to 1, and both sides of the 1582 change. Both day counts are proleptic Gregorian, so
  // 1582-10-04 and 1582-10-15 are 11 days apart here.
  const CivilDate dates[] = {{-4714, 11, 25}, {-4713, 1, 1},  {-1, 2, 29},     {-1, 12, 31},     {1, 1, 1},
                             {1582, 10, 4},   {1582, 10, 15}, {1600, 2, 29},   {1900, 3, 1},     {1970, 1, 1},
                             {2000, 2, 29},   {2100, 3, 1},   {99999, 12, 31}, {1465102, 10, 18}};
  for (const CivilDate& d : dates) {
    EXPECT_EQ(dayNumberFromCivil(d.year, d.month, d.date), independentDayNumber(d.year, d.month, d.date))
        << d.year << "-" << d.month << "-" << d.date;
  }
  EXPECT_EQ(dayNumberFromCivil(1465102, 10, 18), kLastLocalDay);
  // One day past the last supported day and day 0 both have no civil date.
  EXPECT_FALSE(civilFromDayNumber(kLastLocalDay + 1));
  EXPECT_FALSE(civilFromDayNumber(0));
}

// Walks every day from the first supported one to the end of year 100000 by the calendar's own
// month lengths: each date must be the next day number, convert to midnight UT, and read back.
TEST(JulianDate, EveryDayRoundTripsThroughTheJulianDate) {
  // The walk covers about 38 million days, so the independent count runs only on the first of each
  // month to keep the test fast.
  CivilDate d{-4714, 11, 25};
  std::int64_t expectedDay = kFirstLocalDay;
  while (d.year <= 100000) {
    ASSERT_EQ(dayNumberFromCivil(d.year, d.month, d.date), expectedDay);
    if (d.date == 1) {
      ASSERT_EQ(independentDayNumber(d.year, d.month, d.date), expectedDay);
    }
    JulianInstant instant = toJulianDate(0, d.year, d.month, d.date, 0, 0, 0.0).value();
    // Exact equality holds here: midnight UT on a whole day number is that number minus 0.5, which
    // a double can hold exactly throughout this range.
    ASSERT_EQ(instant.jd, static_cast<double>(expectedDay) - 0.5);
    std::optional<LocalFields> derived = fromJulianDate(instant.jd, instant.jdTime, 0);
    ASSERT_TRUE(derived);
    const LocalFields& back = *derived;
    ASSERT_TRUE(back.year == d.year && back.month == d.month && back.date == d.date && back.hours == 0)
        << d.year << "-" << d.month << "-" << d.date;
    ++expectedDay;
    if (++d.date > lastDayOfMonth(d.year, d.month)) {
      d.date = 1;
      if (++d.month > 12) {
        d.month = 1;
        // The calendar skips from year -1 straight to year 1.
        d.year = d.year == -1 ? 1 : d.year + 1;
      }
    }
  }
}

TEST(JulianDate, LeapYearsFollowTheDayCount) {
  struct Case {
    std::int32_t year;
    bool leap;
  };
  // Negative years are shifted by one: -1 is astronomical 0 (leap), -5 is -4 (leap), -101 is -100
  // (not leap) and -401 is -400 (leap).
  const Case cases[] = {{2000, true}, {1900, false}, {2024, true}, {2023, false}, {2100, false},
                        {-1, true},   {-5, true},    {-4, false},  {-101, false}, {-401, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
    std::int32_t february = lastDayOfMonth(c.year, 2);
    EXPECT_EQ(february, c.leap ? 29 : 28) << c.year;
    EXPECT_EQ(dayNumberFromCivil(c.year, 3, 1) - dayNumberFromCivil(c.year, 2, 1), february) << c.year;
  }
}

TEST(JulianDate, DerivedFields) {
  struct Case {
    std::int32_t offset, year, month, date, hours;
    std::int32_t weekday, doy;
  };
  // By these cases, weekday 0 is Monday: 2023-12-31, a Sunday, gives 6, and 2024-03-01, a Friday,
  // gives 4. The offset rows read local fields: at +9 hours, local 08:00 on 2 January is 23:00 UT
  // on 1 January, yet the expected date is still the 2nd.
  const Case cases[] = {
      {0, 2023, 12, 31, 0, 6, 365}, {0, 2024, 12, 31, 0, 1, 366},   {0, 2024, 3, 1, 0, 4, 61},
      {32400, 2024, 1, 2, 8, 1, 2}, {-18000, 2024, 1, 2, 23, 1, 2}, {0, -1, 3, 1, 0, 2, 61},
  };
  for (const Case& c : cases) {
    LocalFields f = fieldsOf(toJulianDate(c.offset, c.year, c.month, c.date, c.hours, 0, 0.0), c.offset);
    EXPECT_EQ(f.day, c.weekday) << c.year << "-" << c.month << "-" << c.date;
    EXPECT_EQ(f.doy, c.doy) << c.year << "-" << c.month << "-" << c.date;
    EXPECT_EQ(f.isLeapYear, isLeapYear(c.year));
  }
}

TEST(JulianDate, FractionalSecondsKeepTheirFraction) {
  // seconds keeps only the whole part of realSeconds. In the second call, 59.9996 must not round
  // up into minute 6.
  LocalFields f = fieldsOf(toJulianDate(32400, 2024, 1, 2, 9, 5, 7.25), 32400);
  EXPECT_EQ(f.seconds, 7);
  EXPECT_EQ(f.realSeconds, 7.25);
  f = fieldsOf(toJulianDate(32400, 2024, 1, 2, 9, 5, 59.9996), 32400);
  EXPECT_EQ(f.seconds, 59);
  EXPECT_DOUBLE_EQ(f.realSeconds, 59.9996);
  EXPECT_EQ(f.minutes, 5);
}

TEST(JulianDate, FieldsCarryIntoLargerUnits) {
  struct Case {
    std::int32_t month, date, hours, minutes;
    CivilDate expectedDate;
    std::int32_t expectedHours, expectedMinutes;
  };
  // Out-of-range fields carry into the neighbouring unit instead of being refused. The last row is
  // 1 March at hour -1, which becomes 29 February 23:00 of the leap year 2024.
  const Case cases[] = {
      {4, 31, 10, 0, {2024, 5, 1}, 10, 0},  // date 31 in April
      {3, 5, 24, 0, {2024, 3, 6}, 0, 0},    // hours = 24
      {3, 5, 10, -1, {2024, 3, 5}, 9, 59},  // minutes = -1
      {3, 1, -1, 0, {2024, 2, 29}, 23, 0},
  };
  for (const Case& c : cases) {
    LocalFields f = fieldsOf(toJulianDate(32400, 2024, c.month, c.date, c.hours, c.minutes, 0.0), 32400);
    EXPECT_EQ(f.year, c.expectedDate.year);
    EXPECT_EQ(f.month, c.expectedDate.month);
    EXPECT_EQ(f.date, c.expectedDate.date);
    EXPECT_EQ(f.hours, c.expectedHours);
    EXPECT_EQ(f.minutes, c.expectedMinutes);
    EXPECT_EQ(f.realSeconds, 0.0);
  }
}

TEST(JulianDate, TimeCorrectionMovesOnlyTheTimeOfDay) {
  JulianInstant instant = toJulianDate(32400, 2024, 1, 1, 23, 0, 0.0).value();
  // The correction is measured in days and moves only the time of day, which wraps around while
  // the date stays. A correction of +0.5 adds 12 hours to 23:00 and wraps to 11:00; -0.25
  // subtracts 6 hours and gives 17:00; NaN leaves 23:00 unchanged.
  std::optional<LocalFields> f = fromJulianDate(instant.jd, instant.jdTime, 32400, 0.5);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->date, 1);
  EXPECT_EQ(f->hours, 11);
  f = fromJulianDate(instant.jd, instant.jdTime, 32400, -0.25);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->hours, 17);
  f = fromJulianDate(instant.jd, instant.jdTime, 32400, std::nan(""));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->hours, 23);
}

TEST(JulianDate, AssignedJulianDatesOutsideTheRangeHaveNoFields) {
  LocalFields f{};
  // 0.3 is 0.2 days before the first instant at offset 0, and the third value is one day past the
  // last. The others are not finite or lie far outside.
  const double outside[] = {0.3, -1.0, 536838867.5 + 1.0, 1e300, std::numeric_limits<double>::infinity(), std::nan("")};
  for (double jd : outside) {
    // instantFromJulianDate builds an instant from a bare Julian date. Whether it lies in range is
    // decided only by fromJulianDate.
    JulianInstant instant = instantFromJulianDate(jd);
    EXPECT_FALSE(fromJulianDate(instant.jd, instant.jdTime, 0)) << jd;
  }
  JulianInstant noon = instantFromJulianDate(2451545.0);
  f = fieldsOf(noon, 0);
  EXPECT_EQ(f.year, 2000);
  EXPECT_EQ(f.hours, 12);
  // jd 0.3 is still a valid local day far enough east.
  EXPECT_TRUE(fromJulianDate(0.3, 0.3, 32400));
}

struct AddCase {
  CivilDate start;
  std::int32_t hours, minutes;
  std::int32_t years, months, days, addHours;
  CivilDate expectedDate;
  std::int32_t expectedHours, expectedMinutes;
};

TEST(JulianDate, AddAppliesDaysAndTimeBeforeMonthsAndYears) {
  // A month step clamps the date to the length of the month it lands in: 31 January plus one month
  // is 29 February in 2024 but 28 February in 2023, and 29 February 2024 plus one year is 28
  // February 2025. Adding 12 * 2025 months backwards from 2024 lands on year -1.
  const AddCase cases[] = {
      {{2024, 1, 31}, 10, 0, 0, 1, 0, 0, {2024, 2, 29}, 10, 0},
      {{2023, 1, 31}, 10, 0, 0, 1, 0, 0, {2023, 2, 28}, 10, 0},
      {{2023, 12, 15}, 10, 0, 0, 1, 0, 0, {2024, 1, 15}, 10, 0},
      {{2024, 3, 31}, 10, 0, 0, -1, 0, 0, {2024, 2, 29}, 10, 0},
      {{2024, 1, 31}, 10, 0, 0, 1, 1, 0, {2024, 3, 1}, 10, 0},
      {{2024, 2, 29}, 0, 0, 1, 0, 0, 0, {2025, 2, 28}, 0, 0},
      {{2024, 5, 5}, 23, 30, 0, 0, 0, 1, {2024, 5, 6}, 0, 30},
      {{2024, 5, 5}, 10, 0, 0, 0, 0, 1, {2024, 5, 5}, 11, 0},
      {{2024, 5, 5}, 10, 0, 0, -12 * 2025, 0, 0, {-1, 5, 5}, 10, 0},
  };
  for (const AddCase& c : cases) {
    JulianInstant start =
        toJulianDate(32400, c.start.year, c.start.month, c.start.date, c.hours, c.minutes, 0.0).value();
    LocalFields f = fieldsOf(addTo(start, 32400, c.years, c.months, c.days, c.addHours, 0, 0.0), 32400);
    EXPECT_EQ(f.year, c.expectedDate.year) << c.start.year << "-" << c.start.month << "-" << c.start.date;
    EXPECT_EQ(f.month, c.expectedDate.month) << c.start.year << "-" << c.start.month << "-" << c.start.date;
    EXPECT_EQ(f.date, c.expectedDate.date) << c.start.year << "-" << c.start.month << "-" << c.start.date;
    EXPECT_EQ(f.hours, c.expectedHours);
    EXPECT_EQ(f.minutes, c.expectedMinutes);
    EXPECT_EQ(f.realSeconds, 0.0);
  }
}

TEST(JulianDate, AddRefusesYearZeroAndResultsOutsideTheRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  JulianInstant year1 = toJulianDate(0, 1, 6, 1, 0, 0, 0.0).value();
  // A result in year 0 is refused, whether it is reached by years or by months; so are NaN
  // seconds.
  EXPECT_FALSE(addTo(year1, 0, -1, 0, 0, 0, 0, 0.0));
  EXPECT_FALSE(addTo(year1, 0, 0, -6, 0, 0, 0, 0.0));
  EXPECT_FALSE(addTo(year1, 0, 0, 0, 0, 0, 0, std::nan("")));
  const std::int32_t extremes[] = {kMin, -100000000, 100000000, kMax};
  for (std::int32_t a : extremes) {
    for (std::int32_t b : extremes) {
      EXPECT_FALSE(addTo(year1, 0, a, b, 0, 0, 0, 0.0)) << a << " " << b;
      EXPECT_FALSE(addTo(year1, 0, 0, 0, a, b, a, 1e300)) << a << " " << b;
    }
  }
  // The range check applies to the month reached: day 31 of the last month passes with no move,
  // even though it is after the last supported day. One month later, or one year before the first
  // month, is refused.
  std::optional<CivilDate> out = addCalendarMonths({1465102, 10, 31}, 0, 0);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->date, 31);
  EXPECT_FALSE(addCalendarMonths({1465102, 10, 18}, 1, 0));
  EXPECT_FALSE(addCalendarMonths({-4714, 11, 25}, 0, -12));
}

// Every whole second assigned in zones with odd offsets must read back as the same whole time,
// and one hour, minute, second or day later must read as the next whole value.
TEST(JulianDate, WholeTimesReadBackWhole) {
  // 20700 and -2670 are offsets that are not whole hours. Every whole second must convert to a
  // Julian date and back without a rounding error moving any field.
  const std::int32_t offsets[] = {0, 32400, 20700, -2670, -18000};
  for (std::int32_t offset : offsets) {
    for (std::int32_t second = 0; second < 86400; ++second) {
      std::int32_t h = second / 3600, mi = second / 60 % 60, s = second % 60;
      LocalFields f = fieldsOf(toJulianDate(offset, 2024, 2, 29, h, mi, s), offset);
      ASSERT_TRUE(f.year == 2024 && f.month == 2 && f.date == 29 && f.hours == h && f.minutes == mi &&
                  f.realSeconds == s)
          << offset << " " << h << ":" << mi << ":" << s << " read " << f.hours << ":" << f.minutes << ":"
          << f.realSeconds;
    }
  }

  struct Step {
    std::int32_t days, hours, minutes;
    double seconds;
    std::int64_t span;
  };
  const Step steps[] = {{0, 1, 0, 0.0, 3600}, {0, 0, 1, 0.0, 60}, {0, 0, 0, 1.0, 1}, {1, 0, 0, 0.0, 86400}};
  for (std::int32_t offset : offsets) {
    // Steps through year 1 to 100000 by 1039 years and never hits year 0. Month and date are
    // derived from the year so that they vary between samples.
    for (std::int32_t year = -4000; year <= 100000; year += 1039) {
      if (year == 0) continue;
      std::int32_t month = 1 + (year & 0x7fff) % 12, date = 1 + (year & 0x7fff) % 28;
      for (std::int32_t minute = 0; minute < 1440; ++minute) {
        std::int32_t h = minute / 60, mi = minute % 60, s = minute % 60;
        JulianInstant instant = toJulianDate(offset, year, month, date, h, mi, s).value();
        LocalFields f = fieldsOf(instant, offset);
        ASSERT_TRUE(f.year == year && f.month == month && f.date == date && f.hours == h && f.minutes == mi &&
                    f.realSeconds == s)
            << offset << " " << year << "-" << month << "-" << date << " " << h << ":" << mi << ":" << s;
        // Only every seventh minute is stepped, to bound the run time.
        if (minute % 7 != 0) continue;
        for (const Step& step : steps) {
          LocalFields next =
              fieldsOf(addTo(instant, offset, 0, 0, step.days, step.hours, step.minutes, step.seconds), offset);
          ASSERT_EQ(next.realSeconds, static_cast<double>(next.seconds));
          ASSERT_EQ(localSecondCount(next) - localSecondCount(f), step.span)
              << offset << " " << year << "-" << month << "-" << date << " " << h << ":" << mi;
          // addTime takes no offset, so it must move an instant by the same span as addTo does.
          std::optional<JulianInstant> moved = addTime(instant, step.days, step.hours, step.minutes, step.seconds);
          ASSERT_EQ(localSecondCount(fieldsOf(moved, offset)) - localSecondCount(f), step.span);
        }
      }
    }
  }
}

TEST(JulianDate, CompareFieldsTakesTheFirstSelectedDifference) {
  LocalFields a = fieldsOf(toJulianDate(0, 2024, 5, 5, 10, 20, 30.0), 0);
  struct Case {
    const char16_t* letters;
    LocalFields other;
    std::int32_t expected;
  };
  LocalFields laterYear = a, laterHour = a, earlierMonth = a, closeSeconds = a, farSeconds = a, nanSeconds = a;
  laterYear.year += 3;
  laterYear.day += 1;
  laterHour.hours += 2;
  earlierMonth.month -= 4;
  closeSeconds.realSeconds += 4e-7;
  farSeconds.realSeconds += 6e-7;
  nanSeconds.realSeconds = std::nan("");
  // Bit order is fixed, whatever order the letters come in: "AY" still yields the year difference
  // of -3 before the weekday one. "s" compares realSeconds within the tolerance, so 4e-7 counts as
  // equal and 6e-7 does not, while "S" compares whole seconds only. A NaN compares as equal.
  const Case cases[] = {
      {u"YmdHMS", laterYear, -3},   {u"AY", laterYear, -3},     {u"A", laterYear, -1},
      {u"SMHdmY", earlierMonth, 4}, {u"sH", laterHour, -2},     {u"s", closeSeconds, 0},
      {u"s", farSeconds, -1},       {u"YmdHMS", farSeconds, 0}, {u"s", nanSeconds, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t mask = compareMaskFromLetters(c.letters);
    EXPECT_EQ(compareFields(a, c.other, mask, 5e-07), c.expected);
  }
  EXPECT_EQ(compareFields(farSeconds, a, kCompareRealSeconds, 5e-07), 1);
  // A negative tolerance makes both tests hold; the second one wins.
  EXPECT_EQ(compareFields(a, a, kCompareRealSeconds, -1.0), -1);
  EXPECT_EQ(compareMaskFromLetters(u"xyz"), 0u);
  // The eight letters map to eight bits, and letters outside that set add nothing.
  EXPECT_EQ(compareMaskFromLetters(u"YmdHMSsA"), 0xffu);
}

}  // namespace

namespace {

// Values at and near the ends of int32 and of the supported years, plus small month-sized numbers.
constexpr std::int32_t kIntExtremes[] = {
    std::numeric_limits<std::int32_t>::min(), -1000000000, -4714, 0, 1, 13, 1465102,
    std::numeric_limits<std::int32_t>::max()};
// Seconds or fractions that are signed huge, tiny, almost 60, infinite or NaN.
constexpr double kRealExtremes[] = {-std::numeric_limits<double>::max(),
                                    -1e300,
                                    -1e16,
                                    -0.5,
                                    0.0,
                                    std::numeric_limits<double>::denorm_min(),
                                    59.9999999,
                                    1e16,
                                    1e300,
                                    std::numeric_limits<double>::max(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN()};
constexpr std::int32_t kOffsetExtremes[] = {std::numeric_limits<std::int32_t>::min(), -50400, 0, 50400,
                                            std::numeric_limits<std::int32_t>::max()};

// These invariants must hold for the fields of any accepted instant: no year 0, every unit inside
// its range, realSeconds below 60, weekday 0 to 6 and day of year 1 to 366.
bool fieldsInRange(const LocalFields& f) {
  return f.year != 0 && f.year >= kFirstYear && f.year <= kLastYear && f.month >= 1 && f.month <= 12 && f.date >= 1 &&
         f.date <= lastDayOfMonth(f.year, f.month) && f.hours >= 0 && f.hours < 24 && f.minutes >= 0 &&
         f.minutes < 60 && f.realSeconds >= 0.0 && f.realSeconds < 60.0 && f.day >= 0 && f.day < 7 && f.doy >= 1 &&
         f.doy <= 366;
}

}  // namespace

// Extreme arguments must be refused or give valid fields, never overflow (run under UBSan).
TEST(JulianDate, ExtremeArgumentsAreRefusedOrValid) {
  // About half a million combinations of all seven arguments. Any instant that is accepted must
  // convert back to in-range fields.
  const std::int32_t months[] = {0, 1, 12, 13}, dates[] = {0, 1, 31, 32};
  for (std::int32_t offset : kOffsetExtremes) {
    for (std::int32_t year : kIntExtremes) {
      for (std::int32_t month : months) {
        for (std::int32_t date : dates) {
          for (std::int32_t hours : kIntExtremes) {
            for (std::int32_t minutes : kIntExtremes) {
              for (double seconds : kRealExtremes) {
                std::optional<JulianInstant> instant = toJulianDate(offset, year, month, date, hours, minutes, seconds);
                if (!instant) continue;
                std::optional<LocalFields> f = fromJulianDate(instant->jd, instant->jdTime, offset);
                ASSERT_TRUE(f && fieldsInRange(*f)) << offset << " " << year << "-" << month << "-" << date << " "
                                                    << hours << ":" << minutes << ":" << seconds;
              }
            }
          }
        }
      }
    }
  }
  // Raw Julian dates, times and corrections, none of them built by toJulianDate: each result must
  // be either absent or valid.
  for (double jd : kRealExtremes) {
    for (double jdTime : kRealExtremes) {
      for (std::int32_t offset : kOffsetExtremes) {
        for (double correction : kRealExtremes) {
          std::optional<LocalFields> f = fromJulianDate(jd, jdTime, offset, correction);
          ASSERT_TRUE(!f || fieldsInRange(*f)) << jd << " " << jdTime << " " << offset;
        }
      }
    }
  }
  const JulianInstant starts[] = {toJulianDate(0, -4714, 11, 25, 0, 0, 0.0).value(),
                                  toJulianDate(0, 2000, 1, 1, 0, 0, 0.0).value(),
                                  toJulianDate(0, 1465102, 10, 18, 23, 59, 59.0).value()};
  const std::int32_t counts[] = {std::numeric_limits<std::int32_t>::min(), -13, 0, 1,
                                 std::numeric_limits<std::int32_t>::max()};
  for (const JulianInstant& start : starts) {
    for (std::int32_t offset : {-50400, 0, 50400}) {
      for (std::int32_t years : counts) {
        for (std::int32_t months : counts) {
          for (std::int32_t days : counts) {
            for (std::int32_t hours : counts) {
              for (double seconds : kRealExtremes) {
                // The hours count is passed as minutes as well, so both carry at their extremes
                // together.
                std::optional<JulianInstant> result = addTo(start, offset, years, months, days, hours, hours, seconds);
                if (!result) continue;
                std::optional<LocalFields> f = fromJulianDate(result->jd, result->jdTime, offset);
                ASSERT_TRUE(f && fieldsInRange(*f));
              }
            }
          }
        }
      }
    }
  }
}
