// TimestampInstance: changes keep instant and fields together; refused changes change nothing.
#include "timestamp/timestamp_instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <limits>

namespace {

// Tests that each way of changing a TimestampInstance (whole local fields, one field, Julian or
// modified Julian date, zone, or an addition) keeps the stored instant and the local fields in
// agreement. A refused change must return a Rejection and leave instant, zone and fields exactly
// as before. Instances come from at(), which starts from a fixed Julian Date and then sets local
// fields, so only the first test reads the system clock. Zones are looked up by name; a failed
// lookup is recorded as a test failure and UTC is returned so the test can go on. The fixture
// restores the static realTimeCorrection and realSecCmpPrecision after every test, because two
// tests change them.
const TimeZoneEntry& zoneNamed(const char16_t* name, bool dst = false) {
  const TimeZoneEntry* zone = findZone(name, dst, true);
  EXPECT_NE(zone, nullptr);
  return zone ? *zone : utcZone;
}

// An instance in a zone at local fields, built without the clock.
TimestampInstance at(const char16_t* zoneName, std::int32_t y, std::int32_t m, std::int32_t d, std::int32_t h = 0,
                     std::int32_t mi = 0, double s = 0.0) {
  // The fixed starting Julian Date keeps the clock out; setFromFields then replaces the instant,
  // and an empty Rejection means the fields were accepted.
  TimestampInstance ts(zoneNamed(zoneName), 2451545.0);
  EXPECT_FALSE(ts.setFromFields(y, m, d, h, mi, s).has_value());
  return ts;
}

// Expected local fields; the integer seconds field is left out because expectWall derives it from
// realSeconds.
struct Wall {
  std::int32_t year, month, date, hours, minutes;
  double realSeconds;
};

void expectWall(const TimestampInstance& ts, const Wall& want) {
  const LocalFields& f = ts.fields();
  EXPECT_EQ(f.year, want.year);
  EXPECT_EQ(f.month, want.month);
  EXPECT_EQ(f.date, want.date);
  EXPECT_EQ(f.hours, want.hours);
  EXPECT_EQ(f.minutes, want.minutes);
  EXPECT_EQ(f.realSeconds, want.realSeconds);
  // The integer seconds must equal realSeconds truncated, so 7.25 must read 7.
  EXPECT_EQ(f.seconds, static_cast<std::int32_t>(want.realSeconds));
}

class TimestampInstanceTest : public ::testing::Test {
 protected:
  // The statics are shared by every instance, so without this reset the 0.5-day correction or the
  // 2e-06 precision set by one test would carry into later tests.
  void TearDown() override {
    TimestampInstance::realTimeCorrection = 0.0;
    TimestampInstance::realSecCmpPrecision = 5e-07;
  }
};

TEST_F(TimestampInstanceTest, NewInstanceHoldsTheCurrentInstantInTheDefaultZone) {
  const double before = static_cast<double>(std::time(nullptr));
  TimestampInstance now;
  const double after = static_cast<double>(std::time(nullptr));
  // JD 2440587.5 is 1970-01-01 00:00 UT, so subtracting it and scaling days by 86400 gives Unix
  // seconds; one second of slack on each side covers time() dropping fractions.
  const double unixSeconds = (now.jd() - 2440587.5) * 86400.0;
  EXPECT_GE(unixSeconds, before - 1.0);
  EXPECT_LE(unixSeconds, after + 1.0);
  EXPECT_EQ(&now.zone(), defaultZone());
  // 32400 seconds is +09:00.
  EXPECT_EQ(now.zone().tzSeconds, 32400);
  EXPECT_TRUE(now.fieldsValid());
  EXPECT_EQ(now.currentMember, nullptr);
}

TEST_F(TimestampInstanceTest, InstantsOfKnownLocalTimes) {
  TimestampInstance noonUt = at(u"utc", 2000, 1, 1, 12);
  // Julian days begin at noon, and JD 2451545.0 is noon UT on 1 January 2000, so the fraction
  // since noon, jdTime, is 0.
  EXPECT_EQ(noonUt.jd(), 2451545.0);
  EXPECT_EQ(noonUt.jdTime(), 0.0);
  // Weekdays count from Sunday as 0, so Saturday is 5.
  EXPECT_EQ(noonUt.fields().day, 5);  // Saturday
  TimestampInstance midnightJst = at(u"jst", 2000, 1, 1);
  // Midnight JST is 15:00 UT on 31 December 1999, three hours after the noon that began Julian day
  // 2451544, and 3 / 24 = 0.125.
  EXPECT_EQ(midnightJst.jd(), 2451544.125);
  EXPECT_EQ(midnightJst.jdTime(), 0.125);
  TimestampInstance mjdZero = at(u"utc", 1858, 11, 17);
  // MJD is JD minus 2400000.5, which is zero at the midnight that begins 17 November 1858.
  EXPECT_EQ(mjdZero.mjd(), 0.0);
  EXPECT_EQ(at(u"utc", 1582, 10, 15).jd(), 2299160.5);
  // Years skip 0 (-1 is followed by 1), and midnight starting -4714-11-25 is JD 0.5, so JD 0 is
  // noon on -4714-11-24.
  EXPECT_EQ(at(u"utc", -4714, 11, 25).jd(), 0.5);
}

// shown is the shownJulianDate the rejection must carry: -1 for field and add failures, the passed
// value for a refused Julian Date, and a refused MJD turned into a Julian Date, as -2400001 +
// 2400000.5 = -0.5.
struct RefusedChange {
  const char* what;
  Rejection (*change)(TimestampInstance&);
  double shown;
};

TEST_F(TimestampInstanceTest, RefusedChangesLeaveTheInstanceAsItWas) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // In JST, "before the first day" is the last second before local -4714-11-25, about JD 0.125 in
  // UT, so it is refused for its local date and not its instant. "Past the last day" is the day
  // after 1465102-10-18, and adding 2147483647 hours to that last day must be refused as well.
  // "Add to year 0" lands on 2024 - 2024 = 0.
  const RefusedChange cases[] = {
      {"year 0", [](TimestampInstance& t) { return t.setFromFields(0, 1, 1, 0, 0, 0.0); }, -1.0},
      {"month 13", [](TimestampInstance& t) { return t.setFromFields(2000, 13, 1, 0, 0, 0.0); }, -1.0},
      {"day 32", [](TimestampInstance& t) { return t.setFromFields(2000, 1, 32, 0, 0, 0.0); }, -1.0},
      {"before the first day", [](TimestampInstance& t) { return t.setFromFields(-4714, 11, 24, 23, 59, 59.0); }, -1.0},
      {"past the last day", [](TimestampInstance& t) { return t.setFromFields(1465102, 10, 19, 0, 0, 0.0); }, -1.0},
      {"hours past the last day",
       [](TimestampInstance& t) { return t.setFromFields(1465102, 10, 18, 2147483647, 0, 0.0); }, -1.0},
      {"field year 0", [](TimestampInstance& t) { return t.assignField(TimestampField::Year, 0); }, -1.0},
      {"field month 0", [](TimestampInstance& t) { return t.assignField(TimestampField::Month, 0); }, -1.0},
      {"jd 0", [](TimestampInstance& t) { return t.assignJulianDate(0.0); }, 0.0},
      {"jd -5.5", [](TimestampInstance& t) { return t.assignJulianDate(-5.5); }, -5.5},
      {"jd NaN", [](TimestampInstance& t) { return t.assignJulianDate(kNaN); }, kNaN},
      {"jd infinity", [](TimestampInstance& t) { return t.assignJulianDate(INFINITY); }, INFINITY},
      {"mjd before jd 0", [](TimestampInstance& t) { return t.assignModifiedJulianDate(-2400001.0); }, -0.5},
      {"add to year 0", [](TimestampInstance& t) { return t.addTo(-2024, 0, 0, 0, 0, 0.0); }, -1.0},
      {"add huge years", [](TimestampInstance& t) { return t.addTo(2147483647, 2147483647, 0, 0, 0, 0.0); }, -1.0},
      {"add huge days", [](TimestampInstance& t) { return t.addTo(0, 0, 2147483647, 0, 0, 0.0); }, -1.0},
      {"add infinite seconds", [](TimestampInstance& t) { return t.addTo(0, 0, 0, 0, 0, INFINITY); }, -1.0},
  };
  for (const RefusedChange& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same JST instant with a fractional second, so a partly applied
    // change to realSeconds would show up.
    TimestampInstance ts = at(u"jst", 2024, 1, 2, 9, 5, 7.25);
    const double jd = ts.jd();
    const LocalFields before = ts.fields();
    Rejection rejection = c.change(ts);
    ASSERT_TRUE(rejection.has_value());
    // NaN never compares equal to itself, so a NaN expectation is checked with isnan.
    if (std::isnan(c.shown)) {
      EXPECT_TRUE(std::isnan(rejection->shownJulianDate));
    } else {
      EXPECT_EQ(rejection->shownJulianDate, c.shown);
    }
    // Instant and fields are compared with copies taken before the refused call.
    EXPECT_EQ(ts.jd(), jd);
    expectWall(ts, {before.year, before.month, before.date, before.hours, before.minutes, before.realSeconds});
    EXPECT_TRUE(ts.fieldsValid());
  }
}

// An instant after Julian Date 0 whose local day has no date is refused like any other range
// failure, whichever change leads there: -1 shown, instant, zone and fields as they were.
TEST_F(TimestampInstanceTest, InstantWithoutLocalDateIsRefused) {
  struct Edge {
    const char* what;
    const char16_t* zone;
    std::int32_t year, month, date, hours;
    std::function<Rejection(TimestampInstance&)> change;
  };
  // Each change reaches a positive Julian Date whose local date falls outside -4714-11-25 through
  // 1465102-10-18. JD 0.3, and MJD -2400000.2 which equals it, is 19:12 UT on -4714-11-24. jdTime
  // 0.25 keeps Julian day 0, which began at noon on the 24th, so it means 18:00 on the 24th.
  // Moving 23:05 UT on 1465102-10-18 to JST reads 08:05 on the 19th.
  const Edge cases[] = {
      {"jd", u"utc", 2024, 1, 2, 9, [](TimestampInstance& t) { return t.assignJulianDate(0.3); }},
      {"mjd", u"utc", 2024, 1, 2, 9, [](TimestampInstance& t) { return t.assignModifiedJulianDate(-2400000.2); }},
      {"jdTime", u"utc", -4714, 11, 25, 9, [](TimestampInstance& t) { return t.assignJdTime(0.25); }},
      {"zone", u"utc", 1465102, 10, 18, 23, [](TimestampInstance& t) { return t.setZone(zoneNamed(u"jst")); }},
  };
  for (const Edge& c : cases) {
    SCOPED_TRACE(c.what);
    TimestampInstance ts = at(c.zone, c.year, c.month, c.date, c.hours, 5, 7.0);
    const double jd = ts.jd();
    // The offset is kept to show that the refused setZone also left the zone as it was.
    const std::int32_t tzSeconds = ts.zone().tzSeconds;
    Rejection rejection = c.change(ts);
    ASSERT_TRUE(rejection.has_value());
    EXPECT_EQ(rejection->shownJulianDate, -1.0);
    EXPECT_EQ(ts.jd(), jd);
    EXPECT_EQ(ts.zone().tzSeconds, tzSeconds);
    EXPECT_TRUE(ts.fieldsValid());
    expectWall(ts, {c.year, c.month, c.date, c.hours, 5, 7.0});
  }
}

struct FieldCase {
  const char* what;
  Wall start;
  TimestampField field;
  std::int32_t value;
  Wall want;
};

TEST_F(TimestampInstanceTest, AssigningOneFieldCarriesIntoTheOthers) {
  // assignField carries overflow into the larger fields. 31 April becomes 1 May, hour 24 becomes 0
  // on the next day, and minute -1 borrows back into 2023. Month 2 with day 30 gives 30 February
  // 2024, which is 1 March because that February has 29 days. Year -1 goes straight to 1.
  const FieldCase cases[] = {
      {"31 April", {2024, 4, 10, 8, 0, 0.0}, TimestampField::Date, 31, {2024, 5, 1, 8, 0, 0.0}},
      {"hour 24", {2024, 1, 2, 13, 0, 0.0}, TimestampField::Hours, 24, {2024, 1, 3, 0, 0, 0.0}},
      {"minute -1", {2024, 1, 1, 0, 30, 15.0}, TimestampField::Minutes, -1, {2023, 12, 31, 23, 59, 15.0}},
      {"seconds drop the fraction", {2024, 1, 2, 9, 5, 7.25}, TimestampField::Seconds, 30, {2024, 1, 2, 9, 5, 30.0}},
      {"29 February 2023", {2023, 2, 1, 0, 0, 0.0}, TimestampField::Date, 29, {2023, 3, 1, 0, 0, 0.0}},
      {"month 2 keeps day 30", {2024, 1, 30, 0, 0, 0.0}, TimestampField::Month, 2, {2024, 3, 1, 0, 0, 0.0}},
      {"year -1 to 1", {-1, 12, 31, 0, 0, 0.0}, TimestampField::Year, 1, {1, 12, 31, 0, 0, 0.0}},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    TimestampInstance ts =
        at(u"jst", c.start.year, c.start.month, c.start.date, c.start.hours, c.start.minutes, c.start.realSeconds);
    // Assigning Seconds takes whole seconds, so the start's 0.25 second is dropped.
    ASSERT_FALSE(ts.assignField(c.field, c.value).has_value());
    expectWall(ts, c.want);
  }
  TimestampInstance ts = at(u"jst", 2024, 1, 2, 9, 5, 0.0);
  // Fractional seconds are set through assignRealSeconds instead.
  ASSERT_FALSE(ts.assignRealSeconds(7.25).has_value());
  expectWall(ts, {2024, 1, 2, 9, 5, 7.25});
}

TEST_F(TimestampInstanceTest, JulianDateAssignmentsKeepTheFractionApart) {
  TimestampInstance ts = at(u"utc", 2000, 1, 1);
  ASSERT_FALSE(ts.assignJdTime(0.75).has_value());  // 18 hours after the noon that opened the Julian day
  EXPECT_EQ(ts.jd(), 2451544.75);
  // 2451544.75 is 0.75 of a day after noon on 31 December 1999, which is 06:00 on 1 January 2000.
  expectWall(ts, {2000, 1, 1, 6, 0, 0.0});
  ASSERT_FALSE(ts.assignModifiedJulianDate(60000.25).has_value());
  EXPECT_EQ(ts.mjd(), 60000.25);
  // MJD 60000.25 is JD 2460000.75; a quarter day after midnight is three quarters after noon.
  EXPECT_EQ(ts.jdTime(), 0.75);
  expectWall(ts, {2023, 2, 25, 6, 0, 0.0});
  ASSERT_FALSE(ts.assignModifiedJulianDate(-0.75).has_value());
  // -0.75 is day -1 plus 0.25, so still 06:00, one date before the MJD 0 date.
  EXPECT_EQ(ts.jdTime(), 0.75);
  expectWall(ts, {1858, 11, 16, 6, 0, 0.0});
}

TEST_F(TimestampInstanceTest, ZoneChangeKeepsTheInstant) {
  TimestampInstance ts = at(u"jst", 2024, 1, 2, 9, 0, 0.0);
  const double jd = ts.jd();
  ASSERT_FALSE(ts.setZone(zoneNamed(u"pst")).has_value());
  EXPECT_EQ(ts.jd(), jd);
  // 09:00 JST is 00:00 UT, and the -8 hour offset of pst gives 16:00 on the previous date.
  expectWall(ts, {2024, 1, 1, 16, 0, 0.0});
  ASSERT_FALSE(ts.setZone(zoneNamed(u"lrt")).has_value());  // -00:44:30
  // Offsets need not be whole minutes: 00:00 UT minus 44 minutes 30 seconds reads 23:15:30.
  expectWall(ts, {2024, 1, 1, 23, 15, 30.0});
}

struct AddCase {
  const char* what;
  Wall start;
  std::int32_t years, months, days, hours, minutes;
  double seconds;
  Wall want;
};

TEST_F(TimestampInstanceTest, AddAppliesDaysAndTimeBeforeMonthsAndYears) {
  // addTo clamps the day to the end of the target month, unlike assigning Month. 31 January plus
  // one month is 29 February in 2024 and 28 February in 2023, and -13 months from 2024-03-31 gives
  // 2023-02-28. Seconds carry: 59.5 + 0.75 = 60.25 gives one more minute and 0.25.
  const AddCase cases[] = {
      {"leap February", {2024, 1, 31, 0, 0, 0.0}, 0, 1, 0, 0, 0, 0.0, {2024, 2, 29, 0, 0, 0.0}},
      {"plain February", {2023, 1, 31, 0, 0, 0.0}, 0, 1, 0, 0, 0, 0.0, {2023, 2, 28, 0, 0, 0.0}},
      {"December", {2023, 12, 15, 0, 0, 0.0}, 0, 1, 0, 0, 0, 0.0, {2024, 1, 15, 0, 0, 0.0}},
      {"hour past midnight", {2024, 1, 1, 23, 30, 0.0}, 0, 0, 0, 1, 0, 0.0, {2024, 1, 2, 0, 30, 0.0}},
      {"hour at ten", {2024, 1, 1, 10, 0, 0.0}, 0, 0, 0, 1, 0, 0.0, {2024, 1, 1, 11, 0, 0.0}},
      {"day then month", {2024, 1, 31, 0, 0, 0.0}, 0, 1, 1, 0, 0, 0.0, {2024, 3, 1, 0, 0, 0.0}},
      {"negative months", {2024, 3, 31, 0, 0, 0.0}, 0, -13, 0, 0, 0, 0.0, {2023, 2, 28, 0, 0, 0.0}},
      {"fractional seconds", {2024, 1, 1, 0, 0, 59.5}, 0, 0, 0, 0, 0, 0.75, {2024, 1, 1, 0, 1, 0.25}},
      {"across year 0", {-1, 12, 31, 12, 0, 0.0}, 0, 0, 1, 0, 0, 0.0, {1, 1, 1, 12, 0, 0.0}},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.what);
    TimestampInstance ts =
        at(u"jst", c.start.year, c.start.month, c.start.date, c.start.hours, c.start.minutes, c.start.realSeconds);
    ASSERT_FALSE(ts.addTo(c.years, c.months, c.days, c.hours, c.minutes, c.seconds).has_value());
    expectWall(ts, c.want);
  }
}

TEST_F(TimestampInstanceTest, TimeCorrectionMovesOnlyTheShownTimeOfDay) {
  // The correction is 0.5 of a day, so fields asked for at 23:00 read back as 11:00, 12 hours
  // earlier on the same date.
  TimestampInstance::realTimeCorrection = 0.5;
  TimestampInstance ts = at(u"jst", 2024, 1, 1, 23, 0, 0.0);
  expectWall(ts, {2024, 1, 1, 11, 0, 0.0});
  const double jd = ts.jd();
  // The other fields are taken without the correction, so the instant moves by the minutes only.
  ASSERT_FALSE(ts.assignField(TimestampField::Minutes, 30).has_value());
  // A day has 1440 minutes; the tolerance absorbs floating-point error in the Julian Date.
  EXPECT_NEAR((ts.jd() - jd) * 1440.0, 30.0, 1e-6);
  expectWall(ts, {2024, 1, 1, 11, 30, 0.0});
  ASSERT_FALSE(ts.addTo(0, 1, 0, 0, 0, 0.0).has_value());
  // Adding a month keeps the corrected time of day, 11:30.
  expectWall(ts, {2024, 2, 1, 11, 30, 0.0});
}

TEST_F(TimestampInstanceTest, CompareUsesLocalWallClocksAndTheTolerance) {
  TimestampInstance a = at(u"jst", 2024, 1, 2, 9, 5, 7.0);
  // 09:05 JST is 00:05 UT, six hours before b, yet the comparison uses each instance's own local
  // fields.
  TimestampInstance b = at(u"utc", 2024, 1, 2, 6, 5, 7.0000004);
  // With the years equal, the hours give 9 - 6 = 3.
  EXPECT_EQ(a.compareFields(b, kCompareYear | kCompareHours), 3);
  EXPECT_EQ(b.compareFields(a, kCompareHours), -3);
  // The seconds differ by 4e-07, inside the 5e-07 tolerance, so they count as equal.
  EXPECT_EQ(a.compareFields(b, kCompareMinutes | kCompareRealSeconds), 0);
  ASSERT_FALSE(b.assignRealSeconds(7.0000006).has_value());
  // A realSeconds difference beyond the tolerance gives 1 or -1, not the difference itself.
  EXPECT_EQ(b.compareFields(a, kCompareRealSeconds), 1);
  EXPECT_EQ(a.compareFields(b, kCompareRealSeconds), -1);
  // Fields hold whole microseconds, so 7.0000006 reads 7.000001.
  TimestampInstance::realSecCmpPrecision = 2e-06;
  EXPECT_EQ(a.compareFields(b, kCompareRealSeconds), 0);
  // An empty mask compares no fields and gives 0.
  EXPECT_EQ(a.compareFields(b, 0), 0);
}

}  // namespace
