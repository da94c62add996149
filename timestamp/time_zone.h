// Built-in time-zone entries and their lookup by abbreviation or zone name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A fixed offset with its daylight flag; nothing here depends on the date.
struct TimeZoneEntry {
  const char16_t* tz;          // lower-case abbreviation; null only in a table's end row
  std::int32_t dst;            // 1 for a daylight variant
  std::int32_t tzSeconds;      // east of UT: local = UT + tzSeconds
  const char16_t* tzFullName;  // tz database name; null for the military letters
};

extern const TimeZoneEntry utcZone;

// Searched first; both tables end with an all-null row.
inline constexpr std::size_t kPreferredZoneCount = 40;
extern const TimeZoneEntry preferredZones[kPreferredZoneCount + 1];

// Generated from the tz database (zone_table_data.cpp).
extern const std::size_t kAllZoneCount;
extern const TimeZoneEntry allZones[];

// ASCII case-insensitive equality, as zone names are compared.
bool zoneNameEquals(const char16_t* entryName, std::u16string_view name);

// The first preferred row of that abbreviation (or zone name) whose flag equals dst.
const TimeZoneEntry* searchPreferred(std::u16string_view name, bool dst, bool byFullName);
// The first row of that name with the flag, else the first row of that name at all.
const TimeZoneEntry* searchAll(std::u16string_view name, bool dst, bool byFullName);
// Abbreviations first, in both tables, then zone names when allowed. "utc"/"gmt" give utcZone.
const TimeZoneEntry* findZone(std::u16string_view name, bool dst, bool fullNamesAllowed);

// The zone new timestamps get: "JST" until replaced. Resolved on first call; null only if the
// tables lack it.
const TimeZoneEntry* defaultZone();
void setDefaultZone(const TimeZoneEntry& entry);
