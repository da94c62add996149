// The Japanese lunisolar calendar as printed almanacs give it: true new moons and solar terms, the
// month holding the December solstice numbered 11, and the whole-year leap-month rule.
#pragma once

#include <cstdint>
#include <optional>

#include "timestamp/lunisolar.h"

// Local (Gregorian) years this calendar answers for.
inline constexpr std::int32_t kAlmanacFirstYear = 1600;
inline constexpr std::int32_t kAlmanacLastYear = 2400;

// The lunisolar date of the instant jdJST (Julian Date on local time, UT Julian Date minus
// zoneTerm), with the same fields as computeLunisolar; empty when the local date lies outside
// kAlmanacFirstYear ... kAlmanacLastYear. The day's signs and solar term follow the local civil
// day (00:00 to 24:00).
std::optional<LunisolarRecord> computeAlmanacLunisolar(double jdJST, double zoneTerm);
