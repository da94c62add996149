// The Japanese lunisolar date of an instant: lunar month and day, rokuyou, solar term, stems and branches, moon state.
#include "timestamp/lunisolar.h"

#include <array>
#include <cmath>

#include "timestamp/julian_date.h"
#include "timestamp/sun_moon.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kInversePi = 0.3183098861837907;
constexpr double kModifiedJulianDateEpoch = 2400000.5;
constexpr double kLunationEpoch = 2449128.59;  // UT Julian Date of the new moon of lunation 871
constexpr double kSynodicMonth = 29.53058867;

struct LunarMonth {
  std::int32_t number;  // 1 ... 12
  bool leap;
  double firstDay;  // local day count of its first day (whole)
};

// Integer part of a day-sized double, pinned far outside any date so that a stray value cannot
// overflow the conversion.
std::int64_t truncateToInteger(double x) {
  constexpr double kLimit = 1e15;
  if (!(x > -kLimit)) return -static_cast<std::int64_t>(kLimit);
  if (x > kLimit) return static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(x);
}

std::int32_t truncateToInt32(double x) {
  std::int64_t whole = truncateToInteger(x);
  if (whole > INT32_MAX) return INT32_MAX;
  if (whole < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(whole);
}

// Remainder in 0 ... divisor - 1, also for years before 1.
std::int32_t cyclePosition(std::int64_t value, std::int32_t divisor) {
  std::int64_t r = value % divisor;
  return static_cast<std::int32_t>(r < 0 ? r + divisor : r);
}

// Gregorian year and month of the day numbered trunc(localDayCount + 0.5). The first and last
// supported days stand in for the half days just beyond them, which share their year and month.
CivilDate civilYearAndMonth(double localDayCount) {
  double dayNumber = std::trunc(localDayCount + 0.5);
  if (!(dayNumber >= static_cast<double>(kFirstLocalDay))) dayNumber = static_cast<double>(kFirstLocalDay);
  if (dayNumber > static_cast<double>(kLastLocalDay)) dayNumber = static_cast<double>(kLastLocalDay);
  return civilFromDayNumber(static_cast<std::int64_t>(dayNumber)).value_or(CivilDate{});
}

}  // namespace

LunisolarRecord computeLunisolar(double jdJST, double zoneTerm, SeriesEvaluation evaluation) {
  LunisolarRecord record;
  record.jdJST = jdJST;
  record.tzOffset = zoneTerm;
  record.mjd = jdJST - kModifiedJulianDateEpoch;
  const double requested = jdJST - 0.5;

  // Four major solar terms, from the last solstice or equinox at or before the instant.
  std::array<double, 4> majorTerm{};
  const double lastQuarter = floorToMultiple(90, sunLongitudeAt(requested, zoneTerm, evaluation));
  majorTerm[0] = solarLongitudeTime(requested, zoneTerm, lastQuarter, evaluation);
  const std::int32_t firstMonth = truncateToInt32(std::floor(lastQuarter / 30)) + 2;
  for (int k = 1; k < 4; ++k) {
    double probe = majorTerm[k - 1] + 32;
    const double target = floorToMultiple(30, sunLongitudeAt(probe, zoneTerm, evaluation));
    majorTerm[k] = solarLongitudeTime(probe, zoneTerm, target, evaluation);
  }

  // Five consecutive new moons; a search that lands on the previous one again is pushed further.
  std::array<double, 5> newMoon{};
  newMoon[0] = newMoonTime(majorTerm[0], zoneTerm, evaluation);
  for (int k = 1; k < 5; ++k) {
    newMoon[k] = newMoonTime(newMoon[k - 1] + 30, zoneTerm, evaluation);
    if (std::fabs(std::floor(newMoon[k - 1]) - std::floor(newMoon[k])) <= 26)
      newMoon[k] = newMoonTime(newMoon[k - 1] + 35, zoneTerm, evaluation);
  }

  // Month 0 must be the one that contains the day of majorTerm[0].
  const double firstTermDay = std::floor(majorTerm[0]);
  if (std::floor(newMoon[1]) <= firstTermDay) {
    for (int k = 0; k < 4; ++k) newMoon[k] = newMoon[k + 1];
    newMoon[4] = newMoonTime(newMoon[3] + 35, zoneTerm, evaluation);
  } else if (std::floor(newMoon[0]) > firstTermDay) {
    for (int k = 4; k > 0; --k) newMoon[k] = newMoon[k - 1];
    newMoon[0] = newMoonTime(newMoon[1] - 27, zoneTerm, evaluation);
  }

  // Five months for four major terms: if the fifth month starts by the day of the last term,
  // one of months 1 ... 3 holds no major term and repeats the number before it as a leap month.
  bool leapPending = std::floor(newMoon[4]) <= std::floor(majorTerm[3]);
  std::array<LunarMonth, 5> months{};
  months[0] = {firstMonth, false, std::floor(newMoon[0])};
  for (int k = 1; k < 5; ++k) {
    if (leapPending && k >= 2 &&
        (majorTerm[k - 1] <= std::floor(newMoon[k - 1]) || majorTerm[k - 1] >= std::floor(newMoon[k]))) {
      months[k - 1].number = months[k - 2].number;
      months[k - 1].leap = true;
      leapPending = false;
    }
    months[k] = {months[k - 1].number % 12 + 1, false, std::floor(newMoon[k])};
  }

  // The requested day's month. The day precedes month 0 only where the searches have stopped
  // converging (or within a second of a term at midnight); it is then counted in month 0.
  const double day = std::floor(requested);
  int j = 4;
  for (int k = 0; k < 5; ++k) {
    if (day < months[k].firstDay) {
      j = k > 0 ? k - 1 : 0;
      break;
    }
    if (day == months[k].firstDay) {
      j = k;
      break;
    }
  }
  record.leapMonth = months[j].leap;
  record.month = months[j].number;
  record.date = truncateToInt32(day - months[j].firstDay + 1);

  // Lunar months 10 ... 12 that run into January or February belong to the Gregorian year before,
  // which for year 1 is -1: there is no year 0.
  const CivilDate civil = civilYearAndMonth(requested);
  record.year = civil.year;
  if (record.month > 9 && record.month > civil.month + 1) record.year = civil.year == 1 ? -1 : civil.year - 1;

  assignCalendarSigns(record, evaluation);

  // Before its new moon on the first day of month 0, the instant belongs to the lunation before,
  // which is not in the table.
  double previousNewMoon = newMoon[0];
  if (j > 0) {
    previousNewMoon = newMoon[j - 1];
  } else if (requested < newMoon[0] || day + 0.5 < newMoon[0]) {
    previousNewMoon = newMoonTime(newMoon[0] - 27, zoneTerm, evaluation);
  }
  assignMoonState(newMoon[j], previousNewMoon, record, evaluation);
  return record;
}

void assignCalendarSigns(LunisolarRecord& record, SeriesEvaluation evaluation) {
  record.rokuyou = cyclePosition(std::int64_t{record.month} + record.date - 2, 6);
  record.solarTerm = solarTermIndex(record.jdJST, record.tzOffset, evaluation);
  // The integer part of a Julian Date changes at local noon, and so do the day's signs.
  const std::int64_t dayNumber = truncateToInteger(record.jdJST);
  record.heavenlyStemDay = cyclePosition(dayNumber, 10);
  record.earthlyBranchDay = cyclePosition(dayNumber + 2, 12);
  record.heavenlyStemYear = cyclePosition(std::int64_t{record.year} + 6, 10);
  record.earthlyBranchYear = cyclePosition(std::int64_t{record.year} + 8, 12);
}

std::int32_t solarTermIndex(double localDayCount, double zoneTerm, SeriesEvaluation evaluation) {
  const std::int32_t before = truncateToInt32(sunLongitudeAt(localDayCount, zoneTerm, evaluation) / 15);
  const std::int32_t after = truncateToInt32(sunLongitudeAt(localDayCount + 1, zoneTerm, evaluation) / 15);
  return before == after ? -1 : after;
}

void assignMoonState(double currentNewMoon, double previousNewMoon, LunisolarRecord& record,
                     SeriesEvaluation evaluation) {
  const double requested = record.jdJST - 0.5;
  double governing = currentNewMoon;
  record.moonAge = requested - currentNewMoon;
  if (record.moonAge < 0) {
    record.moonAge = requested - previousNewMoon;
    governing = previousNewMoon;
  }
  const double noon = std::floor(requested) + 0.5;
  record.moonAgeAtNoon = noon - currentNewMoon;
  if (record.moonAgeAtNoon < 0) record.moonAgeAtNoon = noon - previousNewMoon;

  const double centuries = centuryArgument(requested, record.tzOffset);
  const double elongation =
      normalizeAngle(moonLongitude(centuries, evaluation) - sunLongitude(centuries, evaluation)) * kRadiansPerDegree;
  record.illuminated = (1 - std::cos(elongation)) * 50;
  record.moonPhase = cyclePosition(truncateToInteger(std::floor(elongation * kInversePi * 0.5 * 28 + 0.5)), 28);

  record.jdLunation = governing + 0.5 + record.tzOffset;
  record.lunation = truncateToInt32((record.jdLunation - kLunationEpoch) / kSynodicMonth + 871);
}
