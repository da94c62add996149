// Apparent geocentric positions of the sun and moon from ERFA, on Universal Time.
#include "timestamp/precise_ephemeris.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerJulianYear = 365.25;
constexpr double kDegreesPerRadian = 57.29577951308232;
// Light time for one astronomical unit, in days.
constexpr double kLightDaysPerAu = ERFA_AULT / ERFA_DAYSEC;

// ΔT polynomials of Espenak and Meeus, "Five Millennium Canon of Solar Eclipses: -1999 to +3000"
// (NASA TP-2006-214141), section 2.6, for the years this calendar supports (y = decimal year).
double espenakMeeusDeltaT(double y) {
  if (y < 1700) {
    const double t = y - 1600;
    return 120 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129;
  }
  if (y < 1800) {
    const double t = y - 1700;
    return 8.83 + t * (0.1603 + t * (-0.0059285 + t * (0.00013336 - t / 1174000)));
  }
  if (y < 1860) {
    const double t = y - 1800;
    return 13.72 +
           t * (-0.332447 +
                t * (0.0068612 + t * (0.0041116 + t * (-0.00037436 + t * (0.0000121272 +
                                                                          t * (-0.0000001699 + t * 0.000000000875))))));
  }
  if (y < 1900) {
    const double t = y - 1860;
    return 7.62 + t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174))));
  }
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + t * (0.407 + t * (-1.0 / 233 + t / 2547));
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + t * (1.067 + t * (-1.0 / 260 - t / 718));
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
  }
  if (y < 2050) {
    const double t = y - 2000;
    return 62.92 + t * (0.32217 + t * 0.005589);
  }
  const double u = (y - 1820) / 100;
  if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
  return -20 + 32 * u * u;
}

// ERFA takes two-part dates: J2000 plus days, which keeps sub-millisecond resolution.
struct TerrestrialTime {
  double whole = kJ2000;
  double days;
};

TerrestrialTime terrestrialTime(double jdUT) { return {kJ2000, jdUT - kJ2000 + deltaTSeconds(jdUT) / ERFA_DAYSEC}; }

// Rotates GCRS vectors to the true equator of date and reads ecliptic longitudes of date.
class TrueEclipticOfDate {
 public:
  explicit TrueEclipticOfDate(const TerrestrialTime& tt) {
    double nutationInLongitude = 0, nutationInObliquity = 0;
    eraNut00b(tt.whole, tt.days, &nutationInLongitude, &nutationInObliquity);
    // eraPn06 gives the mean obliquity of eraObl06 with the matrix.
    double meanObliquity = 0, rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
    eraPn06(tt.whole, tt.days, nutationInLongitude, nutationInObliquity, &meanObliquity, rb, rp, rbp, rn,
            biasPrecessionNutation_);
    const double trueObliquity = meanObliquity + nutationInObliquity;
    cosObliquity_ = std::cos(trueObliquity);
    sinObliquity_ = std::sin(trueObliquity);
  }

  // Degrees in [0, 360).
  double longitude(double gcrs[3]) {
    double ofDate[3];
    eraRxp(biasPrecessionNutation_, gcrs, ofDate);
    const double y = ofDate[1] * cosObliquity_ + ofDate[2] * sinObliquity_;
    return eraAnp(std::atan2(y, ofDate[0])) * kDegreesPerRadian;
  }

 private:
  double biasPrecessionNutation_[3][3];
  double cosObliquity_;
  double sinObliquity_;
};

// Where the sun is seen from the geocentre: its direction corrected for annual aberration, scaled
// to its distance in au. The sun's own motion during the light time (a few km) is neglected.
void apparentSunVector(const TerrestrialTime& tt, double sun[3]) {
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(tt.whole, tt.days, heliocentric, barycentric);
  double toSun[3];
  eraSxp(-1, heliocentric[0], toSun);
  double distance = 0, direction[3];
  eraPn(toSun, &distance, direction);
  double velocity[3];  // the earth's barycentric velocity in units of c
  eraSxp(kLightDaysPerAu, barycentric[1], velocity);
  const double inverseLorentz = std::sqrt(1 - eraPm(velocity) * eraPm(velocity));
  double aberrated[3];
  eraAb(direction, velocity, distance, inverseLorentz, aberrated);
  eraSxp(distance, aberrated, sun);
}

// The moon where its light left it. Seen from the moving earth, the aberration of a body that
// shares the earth's orbital motion cancels against that motion, leaving only this light time.
void apparentMoonVector(const TerrestrialTime& tt, double moon[3]) {
  double pv[2][3];
  eraMoon98(tt.whole, tt.days, pv);
  const double lightTime = eraPm(pv[0]) * kLightDaysPerAu;
  eraPpsp(pv[0], -lightTime, pv[1], moon);
}

}  // namespace

double deltaTSeconds(double jdUT) { return espenakMeeusDeltaT(2000 + (jdUT - kJ2000) / kDaysPerJulianYear); }

double apparentSunLongitude(double jdUT) {
  const TerrestrialTime tt = terrestrialTime(jdUT);
  double sun[3];
  apparentSunVector(tt, sun);
  return TrueEclipticOfDate(tt).longitude(sun);
}

double moonElongation(double jdUT) {
  const ApparentSunMoon positions = apparentSunMoon(jdUT);
  return std::remainder(positions.moonLongitude - positions.sunLongitude, 360.0);
}

ApparentSunMoon apparentSunMoon(double jdUT) {
  const TerrestrialTime tt = terrestrialTime(jdUT);
  TrueEclipticOfDate ecliptic(tt);
  double sun[3], moon[3];
  apparentSunVector(tt, sun);
  apparentMoonVector(tt, moon);
  // Phase angle: at the moon, between the directions to the sun and to the earth.
  double moonToSun[3], moonToEarth[3];
  eraPmp(sun, moon, moonToSun);
  eraSxp(-1, moon, moonToEarth);
  const double phaseAngle = eraSepp(moonToSun, moonToEarth);
  return {ecliptic.longitude(sun), ecliptic.longitude(moon), (1 + std::cos(phaseAngle)) * 50};
}
