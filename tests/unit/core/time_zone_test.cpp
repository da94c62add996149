// Zone tables and the lookup by abbreviation, zone name and daylight flag.
#include "timestamp/time_zone.h"

#include "timestamp/julian_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

// Turns UTF-16 test text into a std::string by truncating each code unit to char; null becomes
// "(null)", so an expected null full name compares equal to a found null one.
std::string narrow(const char16_t* text) {
  if (text == nullptr) return "(null)";
  std::string out;
  for (; *text != u'\0'; ++text) out += static_cast<char>(*text);
  return out;
}

// One expected lookup: the name and daylight flag passed to findZone, then the tz, dst, tzSeconds
// and tzFullName the found row must carry.
struct Lookup {
  const char16_t* name;
  bool dst;
  const char16_t* tz;
  std::int32_t entryDst;
  std::int32_t tzSeconds;
  const char16_t* tzFullName;
};

TEST(TimeZone, FindZoneExamples) {
  // Matching ignores case; the daylight flag picks between rows sharing an abbreviation (est false
  // gives New York, true gives Melbourne) but leaves utc, GMT and jst unchanged, and a full name
  // such as Japan with the flag set gives the jdt row.
  const Lookup cases[] = {
      {u"utc", false, u"utc", 0, 0, u"UTC"},
      {u"GMT", true, u"utc", 0, 0, u"UTC"},
      {u"gMt", false, u"utc", 0, 0, u"UTC"},
      {u"Utc", true, u"utc", 0, 0, u"UTC"},
      {u"est", false, u"est", 0, -18000, u"America/New_York"},
      {u"est", true, u"est", 1, 39600, u"Australia/Melbourne"},
      {u"EST", false, u"est", 0, -18000, u"America/New_York"},
      {u"Asia/Tokyo", false, u"jst", 0, 32400, u"Asia/Tokyo"},
      {u"Japan", false, u"jst", 0, 32400, u"Japan"},
      {u"Japan", true, u"jdt", 1, 36000, u"Japan"},
      {u"jst", true, u"jst", 0, 32400, u"Asia/Tokyo"},
      {u"Europe/London", false, u"gmt", 0, 0, u"Europe/London"},
      {u"a", false, u"a", 0, 3600, nullptr},
      {u"m", false, u"m", 0, 43200, nullptr},
      {u"n", false, u"n", 0, -3600, nullptr},
      {u"Y", false, u"y", 0, -43200, nullptr},
      {u"z", false, u"z", 0, 0, nullptr},
      {u"adt", false, u"adt", 1, -10800, u"America/Halifax"},
      {u"lrt", false, u"lrt", 0, -2670, u"Africa/Monrovia"},
      {u"ist", true, u"ist", 1, 2079, u"Eire"},
  };
  for (const Lookup& c : cases) {
    // The third argument allows lookup by full zone name; with it false, Asia/Tokyo finds nothing
    // in the next test.
    const TimeZoneEntry* found = findZone(c.name, c.dst, true);
    ASSERT_NE(found, nullptr) << narrow(c.name);
    EXPECT_EQ(narrow(found->tz), narrow(c.tz)) << narrow(c.name);
    EXPECT_EQ(found->dst, c.entryDst) << narrow(c.name);
    EXPECT_EQ(found->tzSeconds, c.tzSeconds) << narrow(c.name);
    EXPECT_EQ(narrow(found->tzFullName), narrow(c.tzFullName)) << narrow(c.name);
  }
  // With full names disallowed GMT still resolves, and the result is the utcZone object itself,
  // compared by address.
  EXPECT_EQ(findZone(u"GMT", true, false), &utcZone);
  // A lookup by full name returns a pointer into preferredZones, here row 34, not a copy.
  EXPECT_EQ(findZone(u"Asia/Tokyo", false, true), &preferredZones[34]);
}

TEST(TimeZone, UnknownNamesAndDisallowedFullNames) {
  // Names one letter short or long, the empty name and a truncated full name must all miss rather
  // than match by prefix.
  const char16_t* unknown[] = {u"j", u"Mars/Olympus", u"", u"js", u"jstx", u"Asia/Calcutt"};
  for (const char16_t* name : unknown) {
    EXPECT_EQ(findZone(name, false, true), nullptr) << narrow(name);
    EXPECT_EQ(findZone(name, true, true), nullptr) << narrow(name);
  }
  EXPECT_EQ(findZone(u"Asia/Tokyo", false, false), nullptr);
  // By abbreviation the flag is a requirement only among the preferred rows.
  EXPECT_EQ(searchPreferred(u"jst", true, false), nullptr);
  // findZone resolves Japan with the flag false above, so that answer does not come from
  // searchPreferred with these arguments.
  EXPECT_EQ(searchPreferred(u"Japan", false, true), nullptr);
}

TEST(TimeZone, TablesHaveTheirShape) {
  // Both tables end in a row whose tz is null; the loops below stop on that row.
  EXPECT_EQ(preferredZones[kPreferredZoneCount].tz, nullptr);
  EXPECT_EQ(preferredZones[kPreferredZoneCount].tzFullName, nullptr);
  for (std::size_t i = 0; i < kPreferredZoneCount; ++i) EXPECT_NE(preferredZones[i].tz, nullptr);
  ASSERT_EQ(allZones[kAllZoneCount].tz, nullptr);

  std::set<std::string> abbreviations, names;
  std::size_t unnamed = 0;
  // The sets collapse repeats, so the first two counts below are of distinct abbreviations and
  // names, while unnamed counts rows.
  for (std::size_t i = 0; i < kAllZoneCount; ++i) {
    const TimeZoneEntry& row = allZones[i];
    ASSERT_NE(row.tz, nullptr) << i;
    EXPECT_TRUE(row.dst == 0 || row.dst == 1) << i;
    abbreviations.insert(narrow(row.tz));
    if (row.tzFullName == nullptr)
      ++unnamed;
    else
      names.insert(narrow(row.tzFullName));
  }
  EXPECT_EQ(abbreviations.size(), 337u);
  EXPECT_EQ(names.size(), 483u);
  EXPECT_EQ(unnamed, 25u);
  // The vintage still spelled these the old way.
  for (const char* gone : {"Asia/Kolkata", "Asia/Kathmandu", "Asia/Ho_Chi_Minh", "Atlantic/Faroe", "Africa/Asmara"}) {
    EXPECT_EQ(names.count(gone), 0u) << gone;
  }
}

TEST(TimeZone, DefaultIsJapanUntilReplaced) {
  const TimeZoneEntry* initial = defaultZone();
  ASSERT_NE(initial, nullptr);
  EXPECT_EQ(narrow(initial->tz), "jst");
  EXPECT_EQ(initial->dst, 0);
  EXPECT_EQ(initial->tzSeconds, 32400);
  // The default zone is shared state; the starting zone is put back at the end so later tests
  // still see jst.
  setDefaultZone(utcZone);
  EXPECT_EQ(defaultZone(), &utcZone);
  setDefaultZone(*initial);
}

// Local midnight must fall on the same local date in every zone the tables hold.
TEST(TimeZone, LocalMidnightKeepsTheDateInEveryZone) {
  for (const TimeZoneEntry* table : {preferredZones, allZones}) {
    for (const TimeZoneEntry* row = table; row->tz != nullptr; ++row) {
      // Years run from -4713 through year 1 up to 1465102.
      for (std::int32_t year : {-4713, 1, 2024, 1465102}) {
        // value() throws if the conversion gives no result, which fails the test for that zone.
        JulianInstant midnight = toJulianDate(row->tzSeconds, year, 3, 1, 0, 0, 0.0).value();
        std::optional<LocalFields> f = fromJulianDate(midnight.jd, midnight.jdTime, row->tzSeconds);
        ASSERT_TRUE(f) << narrow(row->tz);
        // realSeconds must be exactly zero, so offsets that are not whole minutes, such as -2670
        // or 2079 seconds, must round-trip without drift.
        ASSERT_TRUE(f->year == year && f->month == 3 && f->date == 1 && f->hours == 0 && f->minutes == 0 &&
                    f->realSeconds == 0.0)
            << narrow(row->tz) << " " << row->tzSeconds << " " << year;
      }
    }
  }
}

}  // namespace
