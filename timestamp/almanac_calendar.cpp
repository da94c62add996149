// The Japanese lunisolar calendar as printed almanacs give it: true new moons and solar terms, the
// month holding the December solstice numbered 11, and the whole-year leap-month rule.
#include "timestamp/almanac_calendar.h"

#include <array>
#include <cmath>

#include "timestamp/almanac_events.h"
#include "timestamp/julian_date.h"
#include "timestamp/precise_ephemeris.h"

namespace {

constexpr double kModifiedJulianDateEpoch = 2400000.5;
constexpr double kLunationEpoch = 2449128.59;  // UT Julian Date of the new moon of lunation 871
constexpr double kSynodicMonth = 29.53058867;
constexpr double kTropicalYear = 365.2422;

struct AlmanacMonth {
  double newMoon;  // local day count of the new moon that opens it
  std::int64_t firstDay;
  std::int32_t number = 0;
  bool leap = false;
  std::int32_t lunarYear = 0;
};

// The months from the one holding the December solstice of year - 1 up to the one before that of
// year: 12 or 13 of them. months[monthCount] is the next such month 11, where the table ends.
struct AlmanacYear {
  static constexpr int kTermCount = 28;  // 225 degrees of year - 1 up to 270 degrees of year
  static constexpr double kFirstTermDegrees = 225;

  std::int32_t year = 0;
  int monthCount = 0;
  double newMoonBefore = 0;  // local day count of the new moon before months[0]
  std::array<AlmanacMonth, 14> months{};
  std::array<double, kTermCount> terms{};  // local day counts, 15 degrees apart
};

double localDayCount(double jdUT, double zoneTerm) { return jdUT - zoneTerm - 0.5; }
double universalTime(double localDays, double zoneTerm) { return localDays + zoneTerm + 0.5; }
std::int64_t wholeDay(double localDays) { return static_cast<std::int64_t>(std::floor(localDays)); }

std::int32_t cyclePosition(std::int64_t value, std::int32_t divisor) {
  std::int64_t r = value % divisor;
  return static_cast<std::int32_t>(r < 0 ? r + divisor : r);
}

void buildAlmanacYear(std::int32_t year, double zoneTerm, AlmanacYear& table) {
  table.year = year;
  const double lastSolsticeGuess = static_cast<double>(dayNumberFromCivil(year - 1, 12, 21));
  for (int k = 0; k < AlmanacYear::kTermCount; ++k) {
    const double degrees = AlmanacYear::kFirstTermDegrees + 15 * k;
    const double near = lastSolsticeGuess + (degrees - 270) * kTropicalYear / 360;
    table.terms[k] = localDayCount(solarLongitudeInstant(std::fmod(degrees, 360), near), zoneTerm);
  }
  constexpr int kFirstSolstice = 3, kSecondSolstice = AlmanacYear::kTermCount - 1;
  const std::int64_t firstSolsticeDay = wholeDay(table.terms[kFirstSolstice]);
  const std::int64_t secondSolsticeDay = wholeDay(table.terms[kSecondSolstice]);

  // Month 11 opens with the last new moon on or before the solstice's day.
  double newMoon = newMoonInstant(universalTime(table.terms[kFirstSolstice], zoneTerm));
  if (wholeDay(localDayCount(newMoon, zoneTerm)) > firstSolsticeDay) newMoon = newMoonInstant(newMoon - kSynodicMonth);
  table.newMoonBefore = localDayCount(newMoonInstant(newMoon - kSynodicMonth), zoneTerm);
  int count = 0;
  for (;;) {
    const double local = localDayCount(newMoon, zoneTerm);
    if (wholeDay(local) > secondSolsticeDay || count == static_cast<int>(table.months.size())) break;
    table.months[count++] = {local, wholeDay(local)};
    newMoon = newMoonInstant(newMoon + kSynodicMonth);
  }
  table.monthCount = count - 1;

  // With 13 months, the first after month 11 in which no major term (a multiple of 30 degrees)
  // falls is the leap month and repeats the number before it.
  auto holdsMajorTerm = [&](int m) {
    for (int k = 1; k < AlmanacYear::kTermCount; k += 2) {
      const std::int64_t day = wholeDay(table.terms[k]);
      if (day >= table.months[m].firstDay && day < table.months[m + 1].firstDay) return true;
    }
    return false;
  };
  bool leapPending = table.monthCount == 13;
  std::int32_t lunarYear = year - 1;
  table.months[0].number = 11;
  table.months[0].lunarYear = lunarYear;
  for (int m = 1; m <= table.monthCount; ++m) {
    AlmanacMonth& month = table.months[m];
    const std::int32_t previous = table.months[m - 1].number;
    if (leapPending && m < table.monthCount && !holdsMajorTerm(m)) {
      month.number = previous;
      month.leap = true;
      leapPending = false;
    } else {
      month.number = previous % 12 + 1;
    }
    if (month.number == 1 && !month.leap) lunarYear = year;
    month.lunarYear = lunarYear;
  }
}

// The years last asked for: a request mostly lands in the same year as the one before.
const AlmanacYear& almanacYear(std::int32_t year, double zoneTerm) {
  struct Cache {
    std::array<AlmanacYear, 3> years;
    std::array<double, 3> zoneTerms{};
    int next = 0;
  };
  thread_local Cache cache;
  for (std::size_t i = 0; i < cache.years.size(); ++i) {
    if (cache.years[i].year == year && cache.zoneTerms[i] == zoneTerm) return cache.years[i];
  }
  const int slot = cache.next;
  cache.next = (cache.next + 1) % static_cast<int>(cache.years.size());
  buildAlmanacYear(year, zoneTerm, cache.years[slot]);
  cache.zoneTerms[slot] = zoneTerm;
  return cache.years[slot];
}

}  // namespace

std::optional<LunisolarRecord> computeAlmanacLunisolar(double jdJST, double zoneTerm) {
  const double requested = jdJST - 0.5;
  if (!std::isfinite(requested) || std::fabs(requested) > 1e9) return std::nullopt;
  const std::optional<CivilDate> requestedDate = civilFromDayNumber(wholeDay(requested) + 1);
  if (!requestedDate || requestedDate->year < kAlmanacFirstYear || requestedDate->year > kAlmanacLastYear) {
    return std::nullopt;
  }
  const CivilDate civil = *requestedDate;
  const std::int64_t day = wholeDay(requested);
  const AlmanacYear* table = &almanacYear(civil.year, zoneTerm);
  if (day >= table->months[table->monthCount].firstDay) table = &almanacYear(civil.year + 1, zoneTerm);
  int j = table->monthCount - 1;
  while (j > 0 && table->months[j].firstDay > day) --j;
  const AlmanacMonth& month = table->months[j];

  LunisolarRecord record;
  record.jdJST = jdJST;
  record.tzOffset = zoneTerm;
  record.mjd = jdJST - kModifiedJulianDateEpoch;
  record.year = month.lunarYear;
  record.month = month.number;
  record.leapMonth = month.leap;
  record.date = static_cast<std::int32_t>(day - month.firstDay + 1);

  record.rokuyou = cyclePosition(std::int64_t{record.month} + record.date - 2, 6);
  for (int k = 0; k < AlmanacYear::kTermCount; ++k) {
    if (wholeDay(table->terms[k]) == day) record.solarTerm = (15 + k) % 24;
  }
  record.heavenlyStemDay = cyclePosition(day, 10);
  record.earthlyBranchDay = cyclePosition(day + 2, 12);
  record.heavenlyStemYear = cyclePosition(std::int64_t{record.year} + 6, 10);
  record.earthlyBranchYear = cyclePosition(std::int64_t{record.year} + 8, 12);

  const double current = month.newMoon;
  const double previous = j > 0 ? table->months[j - 1].newMoon : table->newMoonBefore;
  const double governing = requested < current ? previous : current;
  record.moonAge = requested - governing;
  const double noon = static_cast<double>(day) + 0.5;
  record.moonAgeAtNoon = noon - (noon < current ? previous : current);
  const ApparentSunMoon positions = apparentSunMoon(universalTime(requested, zoneTerm));
  const double elongation = positions.moonLongitude - positions.sunLongitude;
  const double elongationTurns = (elongation < 0 ? elongation + 360 : elongation) / 360;
  record.moonPhase = cyclePosition(static_cast<std::int64_t>(std::floor(elongationTurns * 28 + 0.5)), 28);
  record.illuminated = positions.illuminated;
  record.jdLunation = governing + 0.5 + zoneTerm;
  record.lunation = static_cast<std::int32_t>(std::lround((record.jdLunation - kLunationEpoch) / kSynodicMonth) + 871);
  return record;
}
