// Low-precision ecliptic longitudes of the sun and moon, and the solar-term and new-moon searches.
#pragma once

// Time scales used here:
// - local day count x: the local Julian Date minus 0.5, so floor(x) numbers the local civil day
//   (a date with Julian Day Number N runs from N - 1 at 00:00 to N at 24:00);
// - zone term z: days to add to a local Julian Date to reach Universal Time (Japan: -0.375);
// - century argument T: Julian centuries from JD 2451545.0 UT (no dynamical-time correction).

inline constexpr double kJapanZoneTerm = -0.375;

// How the periodic terms are evaluated. fast (the default) uses a vectorisable cosine of our own,
// within 1e-15 of libm's, which is far below the searches' one-second tolerance and leaves every
// calendar result of 1900-2100 as it was; reference evaluates every term with std::cos, as the
// formulas read, to check it against.
enum class SeriesEvaluation { Fast, Reference };

// x - 360 * floor(x / 360).
double normalizeAngle(double degrees);
// step * floor(x / step).
double floorToMultiple(double step, double x);
double centuryArgument(double localDayCount, double zoneTerm);

// Ecliptic longitudes in degrees, [0, 360).
double sunLongitude(double centuries, SeriesEvaluation evaluation = SeriesEvaluation::Fast);
double moonLongitude(double centuries, SeriesEvaluation evaluation = SeriesEvaluation::Fast);
double sunLongitudeAt(double localDayCount, double zoneTerm, SeriesEvaluation evaluation = SeriesEvaluation::Fast);

// The local day count nearest to localDayCount (within half a year) at which the sun's longitude
// is targetDegrees, to about a second. Where the series stops converging (far future) the search
// gives up after a bounded number of passes and returns the closest instant it evaluated.
double solarLongitudeTime(double localDayCount, double zoneTerm, double targetDegrees,
                          SeriesEvaluation evaluation = SeriesEvaluation::Fast);

// The local day count of the new moon at or before about localDayCount. The search restarts
// 26 days earlier if it has not settled after 15 passes and gives up after 30, returning
// localDayCount - zoneTerm.
double newMoonTime(double localDayCount, double zoneTerm, SeriesEvaluation evaluation = SeriesEvaluation::Fast);
