// Built-in time-zone entries and their lookup by abbreviation or zone name.
#include "timestamp/time_zone.h"

// Resolves a zone abbreviation or tz database name, together with a daylight flag, to one
// fixed-offset entry. findZone first searches the abbreviation column of the preferred table and
// then of the full table, and only after that, when allowed, the full-name column in the same
// order. "utc" and "gmt", in any ASCII case, skip both tables and give this row. One process-wide
// default pointer starts null, is filled on demand by defaultZone and can be replaced by
// setDefaultZone. The tables themselves are constant.
const TimeZoneEntry utcZone{u"utc", 0, 0, u"UTC"};

// One zone per common abbreviation and flag; "est" and "cst" also name Australian zones,
// reachable here only with the flag that the American rows lack.
const TimeZoneEntry preferredZones[kPreferredZoneCount + 1] = {
    {u"sst", 0, -39600, u"Pacific/Apia"},
    {u"hst", 0, -36000, u"Pacific/Honolulu"},
    {u"akst", 0, -32400, u"America/Anchorage"},
    {u"akdt", 1, -28800, u"America/Anchorage"},
    {u"pst", 0, -28800, u"America/Los_Angeles"},
    {u"pdt", 1, -25200, u"America/Los_Angeles"},
    {u"mst", 0, -25200, u"America/Denver"},
    {u"mdt", 1, -21600, u"America/Denver"},
    {u"cst", 0, -21600, u"America/Chicago"},
    {u"cdt", 1, -18000, u"America/Chicago"},
    {u"est", 0, -18000, u"America/New_York"},
    {u"edt", 1, -14400, u"America/New_York"},
    {u"ast", 0, -14400, u"America/Halifax"},
    {u"adt", 1, -10800, u"America/Halifax"},
    {u"brt", 0, -10800, u"America/Sao_Paulo"},
    {u"brst", 1, -7200, u"America/Sao_Paulo"},
    {u"azost", 0, -3600, u"Atlantic/Azores"},
    {u"azodt", 1, 0, u"Atlantic/Azores"},
    {u"gmt", 0, 0, u"Europe/London"},
    {u"bst", 1, 3600, u"Europe/London"},
    {u"cet", 0, 3600, u"Europe/Paris"},
    {u"cest", 1, 7200, u"Europe/Paris"},
    {u"eet", 0, 7200, u"Europe/Helsinki"},
    {u"eest", 1, 10800, u"Europe/Helsinki"},
    {u"msk", 0, 10800, u"Europe/Moscow"},
    {u"msd", 1, 14400, u"Europe/Moscow"},
    {u"gst", 0, 14400, u"Asia/Dubai"},
    {u"pkt", 0, 18000, u"Asia/Karachi"},
    {u"ist", 0, 19800, u"Asia/Calcutta"},
    {u"npt", 0, 20700, u"Asia/Katmandu"},
    {u"yekt", 1, 21600, u"Asia/Yekaterinburg"},
    {u"novst", 1, 25200, u"Asia/Novosibirsk"},
    {u"krat", 0, 25200, u"Asia/Krasnoyarsk"},
    {u"krast", 1, 28800, u"Asia/Krasnoyarsk"},
    {u"jst", 0, 32400, u"Asia/Tokyo"},
    {u"est", 0, 36000, u"Australia/Melbourne"},
    {u"cst", 1, 37800, u"Australia/Adelaide"},
    {u"est", 1, 39600, u"Australia/Melbourne"},
    {u"nzst", 0, 43200, u"Pacific/Auckland"},
    {u"nzdt", 1, 46800, u"Pacific/Auckland"},
    {nullptr, 0, 0, nullptr},
};

namespace {

// Only A to Z are folded. Every other char16_t value, including non-ASCII letters, is compared
// unchanged.
char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

// This check runs before either table is read, so "gmt" never reaches the Europe/London row of
// preferredZones, and "GMT" or "Utc" also give utcZone.
bool namesUtc(std::u16string_view name) { return zoneNameEquals(u"utc", name) || zoneNameEquals(u"gmt", name); }

// A row with a null full name never matches in the full-name pass, and its null pointer is never
// read.
bool rowMatches(const TimeZoneEntry& row, std::u16string_view name, bool byFullName) {
  const char16_t* rowName = byFullName ? row.tzFullName : row.tz;
  return rowName != nullptr && zoneNameEquals(rowName, name);
}

// Shared by every caller in the process. It points into a table, or at whatever entry
// setDefaultZone was last given.
const TimeZoneEntry* currentDefault = nullptr;

}  // namespace

// Walks entryName to its terminator and fails as soon as name runs out or a folded character
// differs. The final test rejects a longer name: "pst" against "pstx" stops at i = 3 with size 4
// and returns false.
bool zoneNameEquals(const char16_t* entryName, std::u16string_view name) {
  std::size_t i = 0;
  for (; entryName[i] != u'\0'; ++i) {
    if (i == name.size() || asciiLower(entryName[i]) != asciiLower(name[i])) return false;
  }
  return i == name.size();
}

// Needs an exact flag match and scans in table order. So "est" with dst false gives
// America/New_York, which comes before the Australian row, and "est" with dst true gives
// Australia/Melbourne, since the American daylight row is "edt".
const TimeZoneEntry* searchPreferred(std::u16string_view name, bool dst, bool byFullName) {
  if (namesUtc(name)) return &utcZone;
  for (const TimeZoneEntry* row = preferredZones; row->tz != nullptr; ++row) {
    if (rowMatches(*row, name, byFullName) && (row->dst != 0) == dst) return row;
  }
  return nullptr;
}

// If no row has the requested flag, the first row of that name is returned anyway, so asking for
// dst true on a name with only a standard row still finds it.
const TimeZoneEntry* searchAll(std::u16string_view name, bool dst, bool byFullName) {
  if (namesUtc(name)) return &utcZone;
  const TimeZoneEntry* firstOfName = nullptr;
  for (const TimeZoneEntry* row = allZones; row->tz != nullptr; ++row) {
    if (!rowMatches(*row, name, byFullName)) continue;
    if ((row->dst != 0) == dst) return row;
    if (firstOfName == nullptr) firstOfName = row;
  }
  return firstOfName;
}

// The second pass, by full name, runs only when both abbreviation searches fail and
// fullNamesAllowed is true; otherwise the loop breaks before it.
const TimeZoneEntry* findZone(std::u16string_view name, bool dst, bool fullNamesAllowed) {
  for (bool byFullName : {false, true}) {
    if (byFullName && !fullNamesAllowed) break;
    if (const TimeZoneEntry* found = searchPreferred(name, dst, byFullName)) return found;
    if (const TimeZoneEntry* found = searchAll(name, dst, byFullName)) return found;
  }
  return nullptr;
}

// Looks up "JST" by abbreviation only. If that fails the pointer stays null, and the lookup is
// retried on every later call.
const TimeZoneEntry* defaultZone() {
  if (currentDefault == nullptr) currentDefault = findZone(u"JST", false, false);
  return currentDefault;
}

// Keeps only the address, so the entry must stay alive for as long as it is the default.
void setDefaultZone(const TimeZoneEntry& entry) { currentDefault = &entry; }
