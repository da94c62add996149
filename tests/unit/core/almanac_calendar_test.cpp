// The almanac lunisolar calendar: event instants against published times, and every day of
// 1900-2100 against a day-by-day reading of the same ephemeris with the month rule applied anew.
#include "timestamp/almanac_calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "timestamp/almanac_events.h"
#include "timestamp/julian_date.h"
#include "timestamp/precise_ephemeris.h"
#include "timestamp/sun_moon.h"

namespace {

// One minute expressed in days, the unit of Julian Dates.
constexpr double kMinute = 1.0 / 1440;

// UT Julian Date of a Japan Standard Time civil instant.
double japanInstant(std::int32_t year, std::int32_t month, std::int32_t date, std::int32_t hours,
                    std::int32_t minutes) {
  // A day number minus 0.5 gives the Julian Date of civil midnight. The hours are added as a
  // fraction of a day, and 0.375 (9/24) is subtracted because JST is UT+9. For example, 21 March
  // 06:24 JST becomes 20 March 21:24 UT.
  return static_cast<double>(dayNumberFromCivil(year, month, date)) - 0.5 + (hours + minutes / 60.0) / 24 - 0.375;
}

struct PublishedInstant {
  double degrees;                            // solar longitude, or -1 for a new moon
  std::int32_t month, date, hours, minutes;  // 2023, Japan Standard Time
};

TEST(AlmanacEvents, PublishedInstantsOf2023) {
  const PublishedInstant cases[] = {
      {0, 3, 21, 6, 24},   {90, 6, 21, 23, 58}, {180, 9, 23, 15, 50}, {270, 12, 22, 12, 27},
      {-1, 1, 22, 5, 53},  {-1, 2, 20, 16, 6},  {-1, 3, 22, 2, 23},   {-1, 4, 20, 13, 13},
      {-1, 5, 20, 0, 53},  {-1, 6, 18, 13, 37}, {-1, 7, 18, 3, 32},   {-1, 8, 16, 18, 38},
      {-1, 9, 15, 10, 40}, {-1, 10, 15, 2, 55}, {-1, 11, 13, 18, 27}, {-1, 12, 13, 8, 32},
  };
  for (const PublishedInstant& c : cases) {
    const double published = japanInstant(2023, c.month, c.date, c.hours, c.minutes);
    // Searches start 3 days after a published new moon and 5 days before a published
    // solar-longitude instant, so each must converge onto the published event from a nearby guess.
    const double computed =
        c.degrees < 0 ? newMoonInstant(published + 3) : solarLongitudeInstant(c.degrees, published - 5);
    // Each computed instant must land within one minute of the published time.
    EXPECT_NEAR(computed, published, kMinute) << c.month << "-" << c.date;
  }
}

TEST(AlmanacEvents, SearchesSettleBelowASecond) {
  const double near = japanInstant(2017, 2, 26, 0, 0);
  const double newMoon = newMoonInstant(near);
  // The 0.5 arcsecond tolerance matches the Moon-Sun relative motion of about 0.5" per second, so
  // the new-moon search has to be good to roughly one second.
  EXPECT_NEAR(moonElongation(newMoon), 0, 1.0 / 3600 * 0.5);  // relative motion about 0.5"/s
  const double equinox = solarLongitudeInstant(0, near + 20);
  // remainder maps longitudes just below 360 to small negatives. The tolerance of 0.04" is about
  // one second of solar motion.
  EXPECT_NEAR(std::remainder(apparentSunLongitude(equinox), 360.0), 0, 1.0 / 3600 * 0.04);  // about 0.04"/s
}

TEST(AlmanacCalendar, RefusesDatesOutsideItsYears) {
  const struct {
    std::int32_t year, month, date;
    bool answered;
  } cases[] = {{1599, 12, 31, false}, {1600, 1, 1, true}, {2400, 12, 31, true}, {2401, 1, 1, false}};
  for (const auto& c : cases) {
    const double jdJST = static_cast<double>(dayNumberFromCivil(c.year, c.month, c.date)) - 0.5;
    EXPECT_EQ(computeAlmanacLunisolar(jdJST, kJapanZoneTerm).has_value(), c.answered) << c.year;
  }
  // Non-finite and absurdly large inputs must also give nullopt rather than a record.
  EXPECT_FALSE(computeAlmanacLunisolar(NAN, kJapanZoneTerm).has_value());
  EXPECT_FALSE(computeAlmanacLunisolar(1e300, kJapanZoneTerm).has_value());
}

// The reference reads the ephemeris at every midnight and places each event on the day over
// which its quantity crosses, then numbers the months solstice by solstice.
struct ReferenceDay {
  // Days that no solstice-to-solstice span reaches keep these zeros; the margin keeps such days
  // out of the compared range.
  std::int32_t lunarYear = 0, month = 0, date = 0;
  bool leap = false;
  std::int32_t solarTerm = -1;
};

std::vector<ReferenceDay> referenceCalendar(std::int64_t firstDay, std::int64_t lastDay) {
  // One more sample than days, so that each day i is bounded by the midnights sampled at i and i +
  // 1.
  const std::int64_t count = lastDay - firstDay + 2;
  std::vector<double> sun(count), elongation(count);
  for (std::int64_t i = 0; i < count; ++i) {
    const ApparentSunMoon p = apparentSunMoon(static_cast<double>(firstDay + i) + 0.5 + kJapanZoneTerm);
    sun[i] = p.sunLongitude;
    // Elongation wrapped into [-180, 180], so a new moon shows as a sign change from negative to
    // non-negative between two midnights.
    elongation[i] = std::remainder(p.moonLongitude - p.sunLongitude, 360.0);
  }
  std::vector<std::int64_t> monthStarts, solsticeDays;
  std::vector<ReferenceDay> days(count - 1);
  std::vector<bool> majorTermDay(count - 1);
  for (std::int64_t i = 0; i + 1 < count; ++i) {
    if (elongation[i] < 0 && elongation[i + 1] >= 0) monthStarts.push_back(i);
    // Each 15 degrees of solar longitude is one term. A change of index places a term on day i;
    // across 360 the index runs from 23 back to 0.
    const int before = static_cast<int>(sun[i] / 15), after = static_cast<int>(sun[i + 1] / 15);
    if (before != after) {
      days[i].solarTerm = after;
      // Even term indices are the major terms, which decide leap months. Index 18 is 270 degrees,
      // the winter solstice.
      majorTermDay[i] = after % 2 == 0;
      if (after == 18) solsticeDays.push_back(i);
    }
  }
  auto monthHolding = [&](std::int64_t day) {
    std::size_t m = 0;
    while (m + 1 < monthStarts.size() && monthStarts[m + 1] <= day) ++m;
    return m;
  };
  for (std::size_t s = 0; s + 1 < solsticeDays.size(); ++s) {
    const std::size_t first = monthHolding(solsticeDays[s]), next = monthHolding(solsticeDays[s + 1]);
    // The +1 undoes the one-day offset between a day number and this index scheme. civil.year is
    // the solar year in which the span's first solstice falls.
    const CivilDate civil = civilFromDayNumber(firstDay + solsticeDays[s] + 1).value_or(CivilDate{});
    // Thirteen new months between two solstices means the span holds exactly one leap month.
    bool leapPending = next - first == 13;
    // Starting at 10 makes the month holding the solstice month 11, after the first increment.
    std::int32_t number = 10, lunarYear = civil.year;
    for (std::size_t m = first; m < next; ++m) {
      bool hasMajorTerm = false;
      for (std::int64_t d = monthStarts[m]; d < monthStarts[m + 1]; ++d) hasMajorTerm = hasMajorTerm || majorTermDay[d];
      // The leap month is the first month after the solstice month that contains no major term,
      // and only one is assigned per span.
      const bool leap = leapPending && m > first && !hasMajorTerm;
      if (leap)
        leapPending = false;
      else
        number = number % 12 + 1;
      // The lunar year moves to the solstice year + 1 at month 1; months 11 and 12 keep the
      // solstice's year.
      if (number == 1 && !leap) lunarYear = civil.year + 1;
      for (std::int64_t d = monthStarts[m]; d < monthStarts[m + 1]; ++d) {
        days[d].lunarYear = lunarYear;
        days[d].month = number;
        days[d].leap = leap;
        days[d].date = static_cast<std::int32_t>(d - monthStarts[m] + 1);
      }
    }
  }
  return days;
}

TEST(AlmanacCalendar, EveryDayOf1900To2100AgreesWithTheDayByDayReference) {
  // The 400-day margin on each side covers the solstices that bound the first and last winters of
  // the span.
  const std::int64_t margin = 400;  // the first and last winter of the span need a solstice each side
  const std::int64_t firstDay = dayNumberFromCivil(1900, 1, 1) - 1, lastDay = dayNumberFromCivil(2100, 12, 31) - 1;
  const std::vector<ReferenceDay> reference = referenceCalendar(firstDay - margin, lastDay + margin);
  int differing = 0;
  // The comparison stops after ten mismatches to keep the report short.
  for (std::int64_t day = firstDay; day <= lastDay && differing < 10; ++day) {
    const ReferenceDay& expected = reference[day - firstDay + margin];
    // The value is dereferenced directly, because every day compared here lies inside the
    // supported 1600-2400 span.
    const LunisolarRecord r = *computeAlmanacLunisolar(static_cast<double>(day) + 0.5, kJapanZoneTerm);
    const bool same = r.year == expected.lunarYear && r.month == expected.month && r.date == expected.date &&
                      r.leapMonth == expected.leap && r.solarTerm == expected.solarTerm &&
                      r.rokuyou == (r.month + r.date - 2) % 6;
    if (!same) {
      ++differing;
      ADD_FAILURE() << "local day " << day << ": " << r.year << "/" << r.month << (r.leapMonth ? "L" : "") << "/"
                    << r.date << " term " << r.solarTerm << ", expected " << expected.lunarYear << "/" << expected.month
                    << (expected.leap ? "L" : "") << "/" << expected.date << " term " << expected.solarTerm;
    }
  }
}

}  // namespace
