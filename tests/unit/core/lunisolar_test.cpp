// The lunisolar calendar over the ephemeris: lunar dates, leap months, signs and moon state.
#include "timestamp/lunisolar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "timestamp/julian_date.h"

namespace {

constexpr double kSecond = 1.0 / 86400;

// The calendar of a Japan Standard Time civil instant.
LunisolarRecord lunisolarAt(std::int32_t year, std::int32_t month, std::int32_t date, double hours = 0,
                            SeriesEvaluation evaluation = SeriesEvaluation::Fast) {
  double jdJST = static_cast<double>(dayNumberFromCivil(year, month, date)) - 0.5 + hours / 24;
  return computeLunisolar(jdJST, kJapanZoneTerm, evaluation);
}

struct LunarDateCase {
  std::int32_t year, month, date;
  std::int32_t lunarYear, lunarMonth, lunarDate;
  bool leap;
};

TEST(Lunisolar, KnownDates) {
  const LunarDateCase cases[] = {
      {2000, 1, 1, 1999, 11, 25, false},
      {2023, 1, 22, 2023, 1, 1, false},
      {2023, 3, 22, 2023, 2, 1, true},
      {2023, 4, 19, 2023, 2, 29, true},
      {2023, 4, 20, 2023, 3, 1, false},
      {2020, 5, 23, 2020, 4, 1, true},
      {2017, 6, 24, 2017, 5, 1, true},
      {1984, 3, 1, 1984, 1, 29, false},
      // Lunar new years.
      {2019, 2, 5, 2019, 1, 1, false},
      {2020, 1, 25, 2020, 1, 1, false},
      {2021, 2, 12, 2021, 1, 1, false},
      {2022, 2, 1, 2022, 1, 1, false},
      {2024, 2, 10, 2024, 1, 1, false},
      {2025, 1, 29, 2025, 1, 1, false},
      {2026, 2, 17, 2026, 1, 1, false},
  };
  for (const LunarDateCase& c : cases) {
    LunisolarRecord record = lunisolarAt(c.year, c.month, c.date);
    EXPECT_EQ(record.year, c.lunarYear) << c.year << "-" << c.month << "-" << c.date;
    EXPECT_EQ(record.month, c.lunarMonth) << c.year << "-" << c.month << "-" << c.date;
    EXPECT_EQ(record.date, c.lunarDate) << c.year << "-" << c.month << "-" << c.date;
    EXPECT_EQ(record.leapMonth, c.leap) << c.year << "-" << c.month << "-" << c.date;
  }
}

// The day's signs follow the integer part of the Julian Date, so they change at noon.
TEST(Lunisolar, FirstOfJanuary2000) {
  LunisolarRecord midnight = lunisolarAt(2000, 1, 1);
  EXPECT_EQ(midnight.jdJST, 2451544.5);
  EXPECT_EQ(midnight.mjd, 51544.0);
  EXPECT_EQ(midnight.tzOffset, kJapanZoneTerm);
  EXPECT_EQ(midnight.rokuyou, 4);
  EXPECT_EQ(midnight.heavenlyStemDay, 4);
  EXPECT_EQ(midnight.earthlyBranchDay, 6);
  EXPECT_EQ(midnight.heavenlyStemYear, 5);
  EXPECT_EQ(midnight.earthlyBranchYear, 3);

  LunisolarRecord noon = lunisolarAt(2000, 1, 1, 12);
  EXPECT_EQ(noon.jdJST, 2451545.0);
  EXPECT_EQ(noon.heavenlyStemDay, 5);
  EXPECT_EQ(noon.earthlyBranchDay, 7);
  EXPECT_EQ(noon.year, 1999);
  EXPECT_EQ(noon.month, 11);
  EXPECT_EQ(noon.date, 25);
}

// The new moon falls at 05:53 JST on 2023-01-22 (2459966.37 UT).
TEST(Lunisolar, MoonStateOnANewMoonDay) {
  LunisolarRecord before = lunisolarAt(2023, 1, 22);
  EXPECT_NEAR(before.moonAge, 29.2, 0.05);
  EXPECT_NEAR(before.moonAgeAtNoon, 0.25, 0.01);
  EXPECT_NEAR(before.jdLunation, 2459936.93, 0.01);
  EXPECT_EQ(before.moonPhase, 0);
  EXPECT_LT(before.illuminated, 1);

  LunisolarRecord after = lunisolarAt(2023, 1, 22, 12);
  EXPECT_NEAR(after.moonAge, 0.25, 0.01);
  EXPECT_NEAR(after.jdLunation, 2459966.37, 0.01);
  EXPECT_EQ(after.lunation, before.lunation + 1);
  EXPECT_EQ(after.month, 1);
  EXPECT_EQ(after.date, 1);

  LunisolarRecord fullMoon = lunisolarAt(2023, 2, 6, 3);  // full moon 03:28 JST
  EXPECT_EQ(fullMoon.moonPhase, 14);
  EXPECT_GT(fullMoon.illuminated, 99.9);
}

// The window for a new term is the 24 hours from 12:00 of the requested day.
TEST(Lunisolar, SolarTerms) {
  struct TermCase {
    std::int32_t year, month, date, solarTerm;
  };
  const TermCase cases[] = {
      {2023, 3, 20, 0}, {2023, 3, 21, -1}, {2023, 12, 21, -1}, {2023, 12, 22, 18}, {2024, 2, 4, 21},
  };
  for (const TermCase& c : cases)
    EXPECT_EQ(lunisolarAt(c.year, c.month, c.date).solarTerm, c.solarTerm) << c.month << "-" << c.date;
}

TEST(Lunisolar, YearSigns) {
  struct SignCase {
    std::int32_t year, month, date, lunarYear, stem, branch;
  };
  const SignCase cases[] = {
      {2023, 6, 1, 2023, 9, 3},
      {1984, 6, 1, 1984, 0, 0},
      // Before year 1 the signs stay in range instead of going negative.
      {-100, 6, 1, -100, 6, 4},
      // The 11th or 12th month in January of year 1 belongs to year -1; there is no year 0.
      {1, 1, 15, -1, 5, 7},
  };
  for (const SignCase& c : cases) {
    LunisolarRecord record = lunisolarAt(c.year, c.month, c.date);
    EXPECT_EQ(record.year, c.lunarYear) << c.year;
    EXPECT_EQ(record.heavenlyStemYear, c.stem) << c.year;
    EXPECT_EQ(record.earthlyBranchYear, c.branch) << c.year;
  }
}

// Day by day through 2030-2036: the lunar date advances by one or a new month starts; months run
// 29 or 30 days; the first and seventh months start at rokuyou 0. 2033 gets a leap 7th and a leap
// 11th month and no ordinary 11th.
TEST(Lunisolar, ConsecutiveDays) {
  std::vector<std::pair<std::int32_t, bool>> monthsOf2033;  // number, leap
  const std::int64_t first = dayNumberFromCivil(2030, 1, 1);
  const std::int64_t last = dayNumberFromCivil(2036, 12, 31);
  LunisolarRecord previous = computeLunisolar(static_cast<double>(first) - 1.5, kJapanZoneTerm);
  for (std::int64_t day = first; day <= last; ++day) {
    LunisolarRecord record = computeLunisolar(static_cast<double>(day) - 0.5, kJapanZoneTerm);
    if (record.date == 1) {
      ASSERT_TRUE(previous.date == 29 || previous.date == 30) << day;
      if (record.leapMonth) {
        // Except the leap 11th of 2033, which follows the 10th.
        if (record.year != 2033) {
          ASSERT_EQ(record.month, previous.month) << day;
        }
      } else {
        ASSERT_EQ(record.month, previous.month % 12 + 1) << day;
      }
      if (!record.leapMonth && (record.month == 1 || record.month == 7)) {
        ASSERT_EQ(record.rokuyou, 0) << day;
      }
      if (record.year == 2033) monthsOf2033.emplace_back(record.month, record.leapMonth);
    } else {
      ASSERT_EQ(record.date, previous.date + 1) << day;
      ASSERT_EQ(record.month, previous.month) << day;
      ASSERT_EQ(record.leapMonth, previous.leapMonth) << day;
      ASSERT_EQ(record.rokuyou, (previous.rokuyou + 1) % 6) << day;
    }
    previous = record;
  }
  const std::vector<std::pair<std::int32_t, bool>> expected = {
      {1, false}, {2, false}, {3, false}, {4, false},  {5, false}, {6, false},  {7, false},
      {7, true},  {8, false}, {9, false}, {10, false}, {11, true}, {12, false},
  };
  EXPECT_EQ(monthsOf2033, expected);
}

// On the day a solstice is followed by a new moon (2014-12-22: 07:58 and 10:36 JST; 2020-06-21:
// 06:44 and 15:41 JST), an instant between the two lies before the first new moon of the table,
// and its lunation is the one before, which the table does not hold. It must agree with an
// instant earlier that day, before the solstice, whose table does hold it.
TEST(Lunisolar, BeforeTheNewMoonThatOpensTheTable) {
  struct SameDayCase {
    std::int32_t year, month, date;
    double beforeTerm, betweenTermAndNewMoon;  // hours JST
  };
  const SameDayCase cases[] = {{2014, 12, 22, 6, 9}, {2020, 6, 21, 5, 10}};
  for (const SameDayCase& c : cases) {
    LunisolarRecord early = lunisolarAt(c.year, c.month, c.date, c.beforeTerm);
    LunisolarRecord later = lunisolarAt(c.year, c.month, c.date, c.betweenTermAndNewMoon);
    EXPECT_EQ(later.month, early.month) << c.year;
    EXPECT_EQ(later.date, 1) << c.year;
    EXPECT_EQ(later.lunation, early.lunation) << c.year;
    EXPECT_NEAR(later.jdLunation, early.jdLunation, kSecond) << c.year;
    EXPECT_NEAR(later.moonAge - early.moonAge, (c.betweenTermAndNewMoon - c.beforeTerm) / 24, kSecond);
    EXPECT_NEAR(later.moonAgeAtNoon, early.moonAgeAtNoon, kSecond);
    EXPECT_GT(later.moonAge, 29) << c.year;
  }
}

// The fast series leaves every integer result of the plain evaluation unchanged.
TEST(Lunisolar, FastEvaluationMatchesReference) {
  const std::int64_t first = dayNumberFromCivil(1900, 1, 1);
  const std::int64_t last = dayNumberFromCivil(2100, 12, 31);
  for (std::int64_t day = first; day <= last; day += 17) {
    double jdJST = static_cast<double>(day) - 0.5;
    LunisolarRecord fast = computeLunisolar(jdJST, kJapanZoneTerm);
    LunisolarRecord reference = computeLunisolar(jdJST, kJapanZoneTerm, SeriesEvaluation::Reference);
    ASSERT_EQ(fast.year, reference.year) << day;
    ASSERT_EQ(fast.month, reference.month) << day;
    ASSERT_EQ(fast.date, reference.date) << day;
    ASSERT_EQ(fast.leapMonth, reference.leapMonth) << day;
    ASSERT_EQ(fast.solarTerm, reference.solarTerm) << day;
    ASSERT_EQ(fast.moonPhase, reference.moonPhase) << day;
    ASSERT_EQ(fast.lunation, reference.lunation) << day;
    ASSERT_NEAR(fast.jdLunation, reference.jdLunation, 1e-3 * kSecond) << day;
    ASSERT_NEAR(fast.illuminated, reference.illuminated, 1e-9) << day;
  }
}

void expectSane(const LunisolarRecord& record, bool monthsHold) {
  EXPECT_GE(record.month, 1);
  EXPECT_LE(record.month, 12);
  EXPECT_GE(record.rokuyou, 0);
  EXPECT_LE(record.rokuyou, 5);
  EXPECT_GE(record.solarTerm, -1);
  EXPECT_LE(record.solarTerm, 23);
  EXPECT_GE(record.heavenlyStemDay, 0);
  EXPECT_LE(record.heavenlyStemDay, 9);
  EXPECT_GE(record.earthlyBranchDay, 0);
  EXPECT_LE(record.earthlyBranchDay, 11);
  EXPECT_GE(record.heavenlyStemYear, 0);
  EXPECT_LE(record.heavenlyStemYear, 9);
  EXPECT_GE(record.earthlyBranchYear, 0);
  EXPECT_LE(record.earthlyBranchYear, 11);
  EXPECT_GE(record.moonPhase, 0);
  EXPECT_LE(record.moonPhase, 27);
  EXPECT_GE(record.illuminated, 0);
  EXPECT_LE(record.illuminated, 100);
  EXPECT_TRUE(std::isfinite(record.moonAge));
  if (monthsHold) {
    EXPECT_GE(record.date, 1);
    EXPECT_LE(record.date, 30);
    EXPECT_GE(record.moonAge, 0);
    EXPECT_LT(record.moonAge, 31);
  }
}

// Every supported date gets an answer. The growing terms of the series bend the sun's motion out of
// shape over the millennia: from about year 890 000 lunar months run longer than 30 days and from
// about 1 231 000 the solar-term search no longer converges, but the call returns, in range.
TEST(Lunisolar, SweepOfSupportedRange) {
  constexpr std::int32_t kMonthsHoldUntilYear = 880000;
  for (std::int32_t year = kFirstYear; year <= kLastYear; year += 10000) {
    std::optional<JulianInstant> instant =
        year == kFirstYear ? toJulianDate(32400, year, 11, 25, 0, 0, 0) : toJulianDate(32400, year, 1, 1, 0, 0, 0);
    ASSERT_TRUE(instant && instant->jd > 0) << year;
    LunisolarRecord record = computeLunisolar(instant->jd - kJapanZoneTerm, kJapanZoneTerm);
    SCOPED_TRACE(year);
    expectSane(record, year < kMonthsHoldUntilYear);
  }
  // The first instant in any zone and the last day in Japan.
  LunisolarRecord first = computeLunisolar(1e-9 - kJapanZoneTerm, kJapanZoneTerm);
  expectSane(first, true);
  EXPECT_EQ(first.year, kFirstYear);
  std::optional<JulianInstant> lastInstant = toJulianDate(32400, kLastYear, 10, 18, 23, 59, 59);
  ASSERT_TRUE(lastInstant && lastInstant->jd > 0);
  expectSane(computeLunisolar(lastInstant->jd - kJapanZoneTerm, kJapanZoneTerm), false);
}

}  // namespace
