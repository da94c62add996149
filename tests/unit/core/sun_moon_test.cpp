// Sun and moon longitudes and the solar-longitude and new-moon searches.
#include "timestamp/sun_moon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "timestamp/julian_date.h"

namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr double kMinute = 60 * kSecond;
constexpr SeriesEvaluation kEvaluations[] = {SeriesEvaluation::Fast, SeriesEvaluation::Reference};

// Local day count of a Japan Standard Time civil instant.
double japanDayCount(std::int32_t year, std::int32_t month, std::int32_t date, double hours, double minutes) {
  return static_cast<double>(dayNumberFromCivil(year, month, date) - 1) + (hours + minutes / 60) / 24;
}

// Distance between two angles in degrees, across the 0/360 seam.
double angleDistance(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

double elongationAt(double localDayCount) {
  double centuries = centuryArgument(localDayCount, kJapanZoneTerm);
  return angleDistance(moonLongitude(centuries), sunLongitude(centuries));
}

TEST(SunMoon, AngleHelpers) {
  EXPECT_EQ(normalizeAngle(-30), 330);
  EXPECT_EQ(normalizeAngle(720), 0);
  EXPECT_EQ(normalizeAngle(359.5), 359.5);
  EXPECT_EQ(normalizeAngle(-720.25), 359.75);
  EXPECT_EQ(floorToMultiple(90, 275.3), 270);
  EXPECT_EQ(floorToMultiple(30, -1), -30);
  // JD 2451545.0 UT is 21:00 JST on 1 January 2000, local day count 2451544.875.
  EXPECT_EQ(centuryArgument(2451544.875, kJapanZoneTerm), 0);
  EXPECT_DOUBLE_EQ(centuryArgument(2451544.875 + 36525, kJapanZoneTerm), 1);
  EXPECT_DOUBLE_EQ(centuryArgument(2451545.0, 0), 0.5 / 36525);
}

TEST(SunMoon, LongitudesAtJ2000) {
  for (SeriesEvaluation evaluation : kEvaluations) {
    EXPECT_NEAR(sunLongitude(0, evaluation), 280.377, 1e-3);
    EXPECT_NEAR(moonLongitude(0, evaluation), 223.314, 1e-3);
  }
}

// The fast series must stay within a hair of the plain one over the whole supported range
// (T from about -67 to 14630 centuries).
TEST(SunMoon, FastSeriesAgreesWithReference) {
  struct Range {
    double first, last;
  };
  constexpr int kSteps = 40000;
  for (Range range : {Range{-68, 68}, Range{68, 14650}}) {
    for (int k = 0; k <= kSteps; ++k) {
      double centuries = range.first + (range.last - range.first) * k / kSteps;
      ASSERT_LT(angleDistance(sunLongitude(centuries), sunLongitude(centuries, SeriesEvaluation::Reference)), 1e-12)
          << centuries;
      ASSERT_LT(angleDistance(moonLongitude(centuries), moonLongitude(centuries, SeriesEvaluation::Reference)), 1e-12)
          << centuries;
    }
  }
}

TEST(SolarLongitudeTime, ReturnsTheStartWhenTheSunIsAlreadyThere) {
  for (double start : {2451544.0, 2415020.3, 2488069.7, 2460000.123}) {
    for (SeriesEvaluation evaluation : kEvaluations) {
      double target = sunLongitudeAt(start, kJapanZoneTerm, evaluation);
      EXPECT_NEAR(solarLongitudeTime(start, kJapanZoneTerm, target, evaluation), start, kSecond) << start;
    }
  }
}

struct KnownEvent {
  const char* name;
  double localDayCount;  // Japan Standard Time
};

// Equinoxes and solstices of 2023 from the almanac; the low-precision series without a dynamical
// time correction lands within about ten minutes.
TEST(SolarLongitudeTime, FindsEquinoxesAndSolstices) {
  const KnownEvent events[] = {
      {"March equinox", japanDayCount(2023, 3, 21, 6, 24)},
      {"June solstice", japanDayCount(2023, 6, 21, 23, 57)},
      {"September equinox", japanDayCount(2023, 9, 23, 15, 50)},
      {"December solstice", japanDayCount(2023, 12, 22, 12, 27)},
  };
  double target = 0;
  for (const KnownEvent& event : events) {
    for (double offset : {-40.0, 40.0}) {
      EXPECT_NEAR(solarLongitudeTime(event.localDayCount + offset, kJapanZoneTerm, target), event.localDayCount,
                  15 * kMinute)
          << event.name << " from " << offset << " days";
    }
    target += 90;
  }
}

// From about year 1 231 000 the iteration cycles; the search must still come back, near its start.
TEST(SolarLongitudeTime, FarFutureSearchReturns) {
  const double start = 513060589.802933;  // 1400000-01-01 00:00 JST
  for (SeriesEvaluation evaluation : kEvaluations) {
    double found = solarLongitudeTime(start, kJapanZoneTerm, 0.0, evaluation);
    ASSERT_TRUE(std::isfinite(found));
    EXPECT_LT(std::fabs(found - start), 183);
  }
}

TEST(NewMoonTime, FindsKnownNewMoons) {
  const KnownEvent newMoons[] = {
      {"2000-01-07", japanDayCount(2000, 1, 7, 3, 14)},
      {"2022-12-23", japanDayCount(2022, 12, 23, 19, 17)},
      {"2023-01-22", japanDayCount(2023, 1, 22, 5, 53)},
      {"2024-02-10", japanDayCount(2024, 2, 10, 7, 59)},
  };
  for (const KnownEvent& newMoon : newMoons) {
    EXPECT_NEAR(newMoonTime(newMoon.localDayCount + 3, kJapanZoneTerm), newMoon.localDayCount, 5 * kMinute)
        << newMoon.name;
  }
  // A day before the 2023-01-22 new moon the search steps back to the one before.
  EXPECT_NEAR(newMoonTime(newMoons[2].localDayCount - 1, kJapanZoneTerm), newMoons[1].localDayCount, 5 * kMinute);
}

// Over two years of lunations: a few days after a new moon the search returns it to the second;
// a day before the next one it still returns it.
TEST(NewMoonTime, ReturnsTheLatestNewMoon) {
  for (SeriesEvaluation evaluation : kEvaluations) {
    double newMoon = newMoonTime(japanDayCount(2023, 1, 1, 0, 0), kJapanZoneTerm, evaluation);
    for (int lunation = 0; lunation < 25; ++lunation) {
      ASSERT_LT(elongationAt(newMoon), 1e-3) << newMoon;
      EXPECT_NEAR(newMoonTime(newMoon + 3.5, kJapanZoneTerm, evaluation), newMoon, kSecond);
      double next = newMoonTime(newMoon + 30, kJapanZoneTerm, evaluation);
      ASSERT_GT(next - newMoon, 29.2);
      ASSERT_LT(next - newMoon, 29.9);
      EXPECT_NEAR(newMoonTime(next - 1, kJapanZoneTerm, evaluation), newMoon, kSecond);
      newMoon = next;
    }
  }
}

// Two starts found by scanning 1900-2100: one settles only after the restart at pass 15, the other
// still has not after 30 passes and gives up with its start shifted by the zone term.
TEST(NewMoonTime, RestartAndGiveUp) {
  for (SeriesEvaluation evaluation : kEvaluations) {
    double restarted = newMoonTime(2418386.63, kJapanZoneTerm, evaluation);
    EXPECT_LT(elongationAt(restarted), 1e-3);
    EXPECT_NEAR(restarted, 2418387.2167, 1e-4);
    EXPECT_EQ(newMoonTime(2439229.10, kJapanZoneTerm, evaluation), 2439229.10 - kJapanZoneTerm);
  }
}

}  // namespace
