// The Japanese lunisolar date of an instant: lunar month and day, rokuyou, solar term, stems and branches, moon state.
#pragma once

#include <cstdint>

#include "timestamp/sun_moon.h"

// One field per key of the result dictionary, in the order the keys are stored:
// year, month, date, leapMonth, jdJST, tzOffset, mjd, rokuyou, solarTerm, heavenlyStemDay,
// earthlyBranchDay, heavenlyStemYear, earthlyBranchYear, moonAge, moonAgeAtNoon, moonPhase,
// illuminated, lunation, jdLunation.
// leapMonth is stored as the integer 0 or 1; moonPhase and lunation are stored as reals.
struct LunisolarRecord {
  std::int32_t year = 0;   // lunar year, Gregorian numbering without a year 0
  std::int32_t month = 0;  // 1 ... 12
  std::int32_t date = 0;   // 1 ... 30
  bool leapMonth = false;
  double jdJST = 0;                    // the instant as a Julian Date in local (Japan) time
  double tzOffset = 0;                 // the zone term used
  double mjd = 0;                      // jdJST - 2400000.5
  std::int32_t rokuyou = 0;            // 0 ... 5
  std::int32_t solarTerm = -1;         // -1, or k when the sun reaches 15k degrees in the window
  std::int32_t heavenlyStemDay = 0;    // 0 ... 9
  std::int32_t earthlyBranchDay = 0;   // 0 ... 11
  std::int32_t heavenlyStemYear = 0;   // 0 ... 9
  std::int32_t earthlyBranchYear = 0;  // 0 ... 11
  double moonAge = 0;                  // days since the new moon that opened the current lunation
  double moonAgeAtNoon = 0;            // the same, at 12:00 of the local day
  std::int32_t moonPhase = 0;          // 0 ... 27
  double illuminated = 0;              // percent of the disc
  std::int32_t lunation = 0;           // lunation number
  double jdLunation = 0;               // UT Julian Date of the new moon that opened the lunation
};

// The lunisolar date of the instant jdJST (Julian Date on local time, i.e. UT Julian Date minus
// zoneTerm). Japan's calendar uses kJapanZoneTerm. jdJST should be finite and positive.
LunisolarRecord computeLunisolar(double jdJST, double zoneTerm, SeriesEvaluation evaluation = SeriesEvaluation::Fast);

// Sets rokuyou, solarTerm and the four stem and branch fields from year, month, date, jdJST and
// tzOffset.
void assignCalendarSigns(LunisolarRecord& record, SeriesEvaluation evaluation = SeriesEvaluation::Fast);

// k (0 ... 23) when the sun's longitude crosses a multiple of 15 degrees, 15k, between the local
// day counts x and x + 1; otherwise -1.
std::int32_t solarTermIndex(double localDayCount, double zoneTerm,
                            SeriesEvaluation evaluation = SeriesEvaluation::Fast);

// Sets the moon's age, phase and illuminated fraction and the lunation from the local day count of
// the new moon that opened the requested month (current) and the one before it (previous; read only
// when the instant, or noon of its day, precedes current).
void assignMoonState(double currentNewMoon, double previousNewMoon, LunisolarRecord& record,
                     SeriesEvaluation evaluation = SeriesEvaluation::Fast);
