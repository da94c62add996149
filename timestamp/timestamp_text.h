// The text forms of a timestamp: ISO 8601 style, and Japanese for the "jst" locale.
#pragma once

#include <cstdint>
#include <string>

#include "timestamp/julian_date.h"

enum class TimestampTextForm {
  DateAndTime,  // toString, toLocaleString
  Date,         // toDateString, toLocaleDateString
  Time,         // toTimeString, toLocaleTimeString
};

// The text of the local fields in a zone tzSeconds east of UT; `japanese` selects
// "2024年1月2日 9時5分7秒" over "2024-01-02T09:05:07.250+09:00".
std::u16string timestampText(TimestampTextForm form, bool japanese, const LocalFields& fields, std::int32_t tzSeconds);

// "Z" at offset 0, else the signed hours and minutes of the offset, seconds dropped ("-00:44").
std::u16string zoneSuffix(std::int32_t tzSeconds);

// A Julian Date truncated toward zero as a decimal integer, as the invalid-date message shows it.
std::u16string truncatedDecimal(double value);
