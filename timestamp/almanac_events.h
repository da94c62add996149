// Instants of the solar terms and new moons from the apparent positions, to a fraction of a second.
#pragma once

// UT Julian Date at which the sun's apparent longitude reaches targetDegrees, the crossing
// nearest to nearUT (which should be within a few weeks of it).
double solarLongitudeInstant(double targetDegrees, double nearUT);

// UT Julian Date of the new moon nearest to nearUT.
double newMoonInstant(double nearUT);
