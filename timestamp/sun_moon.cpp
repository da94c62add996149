// Low-precision ecliptic longitudes of the sun and moon, and the solar-term and new-moon searches.
#include "timestamp/sun_moon.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kJ2000 = 2451545.0;  // 1 January 2000, 12:00: the origin of T, in Julian centuries
constexpr double kOneSecondInDays = 1.1574074074074073e-05;  // 1 / 86400

// One periodic term: amplitude * cos(rate * T + phase), all in degrees.
struct PeriodicTerm {
  double amplitude;
  double rate;  // degrees per Julian century
  double phase;
};

// Summed in this order; the order is part of the result's last bits.
constexpr PeriodicTerm kSunTerms[] = {
    {0.0004, 31557, 161},  {0.0004, 29930, 48}, {0.0005, 2281, 221}, {0.0005, 155, 118},     {0.0006, 33718, 316},
    {0.0007, 9038, 64},    {0.0007, 3035, 110}, {0.0007, 65929, 45}, {0.0013, 22519, 352},   {0.0015, 45038, 254},
    {0.0018, 445267, 208}, {0.0018, 19, 159},   {0.002, 32964, 158}, {0.02, 71998.1, 265.1},
};

// Smallest amplitude first.
constexpr PeriodicTerm kMoonTerms[] = {
    {0.0003, 2322131, 191},       {0.0003, 4067, 70},          {0.0003, 549197, 220},      {0.0003, 1808933, 58},
    {0.0003, 349472, 337},        {0.0003, 381404, 354},       {0.0003, 958465, 340},      {0.0004, 12006, 187},
    {0.0004, 39871, 223},         {0.0005, 509131, 242},       {0.0005, 1745069, 24},      {0.0005, 1908795, 90},
    {0.0006, 2258267, 156},       {0.0006, 111869, 38},        {0.0007, 27864, 127},       {0.0007, 485333, 186},
    {0.0007, 405201, 50},         {0.0007, 790672, 114},       {0.0008, 1403732, 98},      {0.0009, 858602, 129},
    {0.0011, 1920802, 186},       {0.0012, 1267871, 249},      {0.0016, 1856938, 152},     {0.0018, 401329, 274},
    {0.0021, 341337, 16},         {0.0021, 71998, 85},         {0.0021, 990397, 357},      {0.0022, 818536, 151},
    {0.0023, 922466, 163},        {0.0024, 99863, 122},        {0.0026, 1379739, 17},      {0.0027, 918399, 182},
    {0.0028, 1934, 145},          {0.0037, 541062, 259},       {0.0038, 1781068, 21},      {0.004, 133, 29},
    {0.004, 1844932, 56},         {0.004, 1331734, 283},       {0.005, 481266, 205},       {0.0052, 31932, 107},
    {0.0068, 926533, 323},        {0.0079, 449334, 188},       {0.0085, 826671, 111},      {0.01, 1431597, 315},
    {0.0107, 1303870, 246},       {0.011, 489205, 142},        {0.0125, 1443603, 52},      {0.0154, 75870, 41},
    {0.0304, 513197.9, 222.5},    {0.0347, 445267.1, 27.9},    {0.0409, 441199.8, 47.4},   {0.0458, 854535.2, 148.2},
    {0.0533, 1367733.1, 280.7},   {0.0571, 377336.3, 13.2},    {0.0588, 63863.5, 124.2},   {0.1144, 966404, 276.5},
    {0.1851, 35999.05, 87.53},    {0.2136, 954397.74, 179.93}, {0.6583, 890534.22, 145.7}, {1.274, 413335.35, 10.74},
    {6.2888, 477198.868, 44.963},
};

// The sun's mean anomaly; its cosine enters the longitude twice, see sunLongitudeFromTerms.
constexpr PeriodicTerm kSunAnomaly{1.0, 35999.05, 267.52};

// The formula as written: normalise, convert, libm cosine.
double referenceCosDegrees(double degrees) { return std::cos(normalizeAngle(degrees) * kRadiansPerDegree); }

// Within 1e-15 of referenceCosDegrees and branch-free, so a table of terms is evaluated two at a
// time (inlined, or the loop does not vectorise). The angle is reduced to [-90, 90] degrees around a multiple of 180 (the difference is exact
// by Sterbenz's lemma) and taken in half turns, f in [-1/2, 1/2]; cos(pi f) is then a polynomial in
// f^2: the Taylor series economised by Chebyshev polynomials on [0, 1/4] to degree 8, whose
// truncation error is below 4e-18. An odd multiple of 180 flips the sign.
[[gnu::always_inline]] inline double fastCosDegrees(double degrees) {
  // Adding 1.5 * 2^52 rounds to an integer held in the low mantissa bits, so its parity is
  // read without an integer conversion that a huge angle could overflow. std::nearbyint would
  // be a library call here, which stops the loop over the terms from vectorising; the trick
  // instead needs every operation rounded to double, which FLT_EVAL_METHOD 0 guarantees (x87's
  // wider intermediates would break it: build i686 with SSE2 arithmetic).
  static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double");
  constexpr double kRoundingShift = 6755399441055744.0;
  const double shifted = degrees * (1.0 / 180.0) + kRoundingShift;
  const double halfTurns = shifted - kRoundingShift;
  const double f = (degrees - 180.0 * halfTurns) * (1.0 / 180.0);
  const double w = f * f;
  const double cosine =
      1.0 +
      w * (-4.934802200544676 +
           w * (4.058712126416498 +
                w * (-1.335262768843456 +
                     w * (0.23533063012967062 +
                          w * (-0.02580688873817758 + w * (0.001929556278037417 + w * (-0.00010456656706174584 +
                                                                                       w * 4.149578027057121e-06)))))));
  const std::uint64_t oddHalfTurnSign = std::bit_cast<std::uint64_t>(shifted) << 63;
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(cosine) ^ oddHalfTurnSign);
}

// A term table laid out column by column and padded to an even count, so the loop over it
// vectorises without a scalar remainder.
template <std::size_t Rows>
struct TermColumns {
  static constexpr std::size_t kCount = Rows + Rows % 2;
  double amplitude[kCount]{};
  double rate[kCount]{};
  double phase[kCount]{};

  constexpr explicit TermColumns(const PeriodicTerm (&rows)[Rows]) {
    for (std::size_t k = 0; k < Rows; ++k) {
      amplitude[k] = rows[k].amplitude;
      rate[k] = rows[k].rate;
      phase[k] = rows[k].phase;
    }
  }
};

constexpr TermColumns kSunColumns(kSunTerms);
constexpr TermColumns kMoonColumns(kMoonTerms);

template <std::size_t Rows>
double sumOfTerms(const PeriodicTerm (&terms)[Rows], double centuries) {
  double sum = 0.0;
  for (const PeriodicTerm& term : terms)
    sum += term.amplitude * referenceCosDegrees(term.rate * centuries + term.phase);
  return sum;
}

// The same sum, cosines two at a time, added in table order (a padding row adds zero).
template <std::size_t Rows>
double sumOfTerms(const TermColumns<Rows>& columns, double centuries) {
  double sum = 0.0;
  for (std::size_t k = 0; k < TermColumns<Rows>::kCount; ++k)
    sum += columns.amplitude[k] * fastCosDegrees(columns.rate[k] * centuries + columns.phase[k]);
  return sum;
}

double sunLongitudeFromTerms(double termSum, double anomalyCosine, double centuries) {
  // Equation of the centre, whose amplitude (1.9147 degrees at J2000) shrinks with the eccentricity.
  double sum = termSum - 0.0048 * centuries * anomalyCosine;
  sum = sum + 1.9147 * anomalyCosine;
  // Mean longitude: 280.4659 degrees at J2000, one turn a year plus precession (36000.7695 a century).
  double meanLongitude = normalizeAngle(normalizeAngle(36000.7695 * centuries) + 280.4659);
  return normalizeAngle(sum + meanLongitude);
}

double moonLongitudeFromTerms(double termSum, double centuries) {
  // Mean longitude: 218.3162 degrees at J2000, 481267.8809 degrees a century (13.18 a day).
  double meanLongitude = normalizeAngle(normalizeAngle(481267.8809 * centuries) + 218.3162);
  return normalizeAngle(termSum + meanLongitude);
}

// T from a day count split into whole days and a fraction, so the fraction keeps its precision.
double centuriesFromSplitDay(double wholeDays, double fraction) {
  return (fraction + 0.5) / kDaysPerCentury + (wholeDays - kJ2000) / kDaysPerCentury;
}

// Applies a correction of `days` to the split day count, keeping the fraction in [0, 1) when it
// was. Returns the correction made, whose size decides when a search has settled.
double stepBack(double days, double& wholeDays, double& fraction) {
  double whole = std::floor(days);
  double part = days - whole;
  wholeDays -= whole;
  fraction -= part;
  if (fraction < 0) {
    fraction += 1;
    wholeDays -= 1;
  }
  return std::fabs(whole + part);
}

}  // namespace

double normalizeAngle(double degrees) { return degrees - 360.0 * std::floor(degrees / 360.0); }

double floorToMultiple(double step, double x) { return step * std::floor(x / step); }

double centuryArgument(double localDayCount, double zoneTerm) {
  double wholeDays = std::floor(localDayCount);
  return centuriesFromSplitDay(wholeDays, localDayCount - wholeDays + zoneTerm);
}

double sunLongitude(double centuries, SeriesEvaluation evaluation) {
  const double anomalyAngle = kSunAnomaly.rate * centuries + kSunAnomaly.phase;
  if (evaluation == SeriesEvaluation::Fast)
    return sunLongitudeFromTerms(sumOfTerms(kSunColumns, centuries), fastCosDegrees(anomalyAngle), centuries);
  return sunLongitudeFromTerms(sumOfTerms(kSunTerms, centuries), referenceCosDegrees(anomalyAngle), centuries);
}

double moonLongitude(double centuries, SeriesEvaluation evaluation) {
  if (evaluation == SeriesEvaluation::Fast)
    return moonLongitudeFromTerms(sumOfTerms(kMoonColumns, centuries), centuries);
  return moonLongitudeFromTerms(sumOfTerms(kMoonTerms, centuries), centuries);
}

double sunLongitudeAt(double localDayCount, double zoneTerm, SeriesEvaluation evaluation) {
  return sunLongitude(centuryArgument(localDayCount, zoneTerm), evaluation);
}

double solarLongitudeTime(double localDayCount, double zoneTerm, double targetDegrees, SeriesEvaluation evaluation) {
  // Five or six passes settle it today. The T-growing term of the series slows convergence over
  // the millennia (about 65 passes in year 975 000, 1 000 in 1 225 000); from about year
  // 1 231 000 the longitude is no longer monotonic and the iteration cycles for ever. The bound
  // stays above what the converging searches need.
  constexpr int kMaxPasses = 2048;
  double wholeDays = std::floor(localDayCount);
  double fraction = localDayCount - wholeDays + zoneTerm;
  double bestWhole = wholeDays, bestFraction = fraction;
  double bestError = std::numeric_limits<double>::infinity();
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    double error = sunLongitude(centuriesFromSplitDay(wholeDays, fraction), evaluation) - targetDegrees;
    if (error > 180)
      error -= 360;
    else if (error < -180)
      error += 360;
    if (std::fabs(error) < bestError) {
      bestError = std::fabs(error);
      bestWhole = wholeDays;
      bestFraction = fraction;
    }
    // Longitude error to days at 365.2 days per turn.
    double correction = stepBack(error * 365.2 / 360, wholeDays, fraction);
    if (!(correction > kOneSecondInDays)) return fraction + wholeDays - zoneTerm;
  }
  return bestFraction + bestWhole - zoneTerm;
}

double newMoonTime(double localDayCount, double zoneTerm, SeriesEvaluation evaluation) {
  constexpr int kRestartPass = 15;
  constexpr int kGiveUpAfterPass = 30;
  double wholeDays = std::floor(localDayCount);
  double fraction = localDayCount - wholeDays + zoneTerm;
  double correction = 1.0;
  for (int pass = 1; correction > kOneSecondInDays; ++pass) {
    double centuries = centuriesFromSplitDay(wholeDays, fraction);
    double sun = sunLongitude(centuries, evaluation);
    double moon = moonLongitude(centuries, evaluation);
    double elongation = moon - sun;
    if (pass == 1 && elongation < 0) {
      // The first pass always steps back to the preceding new moon.
      elongation = normalizeAngle(elongation);
    } else if (sun >= 0 && sun <= 20 && moon >= 300) {
      // Steps back even when the new moon is just ahead; the calendar's months rest on the
      // exact results this gives, so it stays.
      elongation = 360 - normalizeAngle(elongation);
    } else if (std::fabs(elongation) > 40) {
      elongation = normalizeAngle(elongation);
    }
    // The moon gains a turn on the sun each mean synodic month of 29.530589 days.
    correction = stepBack(elongation * 29.530589 / 360, wholeDays, fraction);
    // A search that has not settled restarts from 26 days back, once, then gives up.
    if (pass == kRestartPass && correction > kOneSecondInDays) {
      wholeDays = std::floor(localDayCount - 26);
      fraction = 0;
    } else if (pass > kGiveUpAfterPass && correction > kOneSecondInDays) {
      return localDayCount - zoneTerm;
    }
  }
  return fraction + wholeDays - zoneTerm;
}
