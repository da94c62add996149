// Apparent geocentric positions of the sun and moon from ERFA, on Universal Time.
#pragma once

// Julian Dates here are Universal Time; Terrestrial Time is reached through deltaTSeconds.

// TT - UT in seconds at a UT Julian Date (a fitted polynomial: exact for the past within a second
// or two, a forecast for the future).
double deltaTSeconds(double jdUT);

struct ApparentSunMoon {
  double sunLongitude;   // degrees, [0, 360), ecliptic and equinox of date
  double moonLongitude;  // degrees, [0, 360)
  double illuminated;    // percent of the moon's disc lit, from the true phase angle
};

// The sun's apparent longitude (aberration and nutation included), in degrees [0, 360).
double apparentSunLongitude(double jdUT);
// The moon's apparent longitude minus the sun's, in degrees [-180, 180]: 0 at new moon.
double moonElongation(double jdUT);
ApparentSunMoon apparentSunMoon(double jdUT);
