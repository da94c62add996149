// Instants of the solar terms and new moons from the apparent positions, to a fraction of a second.
#include "timestamp/almanac_events.h"

#include <cmath>

#include "timestamp/precise_ephemeris.h"

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kTolerance = 1e-6;  // days, about 0.09 s
constexpr double kSunMeanLongitudeAtJ2000 = 280.46646;
constexpr double kSunMeanMotion = 0.98564736;  // degrees per day
// Mean new moon of lunation 0 (6 January 2000) and the mean synodic month.
constexpr double kMeanNewMoonEpoch = 2451550.09766;
constexpr double kSynodicMonth = 29.530588861;

// The root of an increasing function near `guess`, where the true root lies within `reach` days.
// The window is moved until it brackets a sign change, then narrowed by regula falsi with the
// Illinois modification, which keeps the bracket and converges superlinearly.
template <typename Function>
double increasingRoot(Function f, double guess, double reach) {
  double low = guess - reach, high = guess + reach;
  double fLow = f(low), fHigh = f(high);
  for (int shifts = 0; shifts < 8 && (fLow > 0 || fHigh < 0); ++shifts) {
    const double step = fLow > 0 ? -reach : reach;
    low += step;
    high += step;
    fLow = f(low);
    fHigh = f(high);
  }
  int lastMoved = 0;
  double previous = low;
  for (int pass = 0; pass < 60 && high - low > kTolerance; ++pass) {
    double x = high - fHigh * (high - low) / (fHigh - fLow);
    if (!(x > low && x < high)) x = 0.5 * (low + high);
    // Near the root each estimate is far closer than the one before, so a step below the
    // tolerance means the root is found.
    if (std::fabs(x - previous) < kTolerance) return x;
    previous = x;
    const double fx = f(x);
    if (fx == 0) return x;
    if (fx < 0) {
      if (lastMoved < 0) fHigh *= 0.5;
      low = x;
      fLow = fx;
      lastMoved = -1;
    } else {
      if (lastMoved > 0) fLow *= 0.5;
      high = x;
      fHigh = fx;
      lastMoved = 1;
    }
  }
  return 0.5 * (low + high);
}

}  // namespace

double solarLongitudeInstant(double targetDegrees, double nearUT) {
  // The mean sun is within about two degrees of the true one.
  const double meanLongitude = kSunMeanLongitudeAtJ2000 + kSunMeanMotion * (nearUT - kJ2000);
  const double guess = nearUT + std::remainder(targetDegrees - meanLongitude, 360.0) / kSunMeanMotion;
  auto distance = [targetDegrees](double jd) {
    return std::remainder(apparentSunLongitude(jd) - targetDegrees, 360.0);
  };
  return increasingRoot(distance, guess, 3.0);
}

double newMoonInstant(double nearUT) {
  // The true new moon is within about 15 hours of the mean one.
  const double lunation = std::round((nearUT - kMeanNewMoonEpoch) / kSynodicMonth);
  const double guess = kMeanNewMoonEpoch + lunation * kSynodicMonth;
  return increasingRoot(moonElongation, guess, 1.0);
}
