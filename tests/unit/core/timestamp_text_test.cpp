// Text forms of timestamps and the decimal shown by the invalid-date message.
#include "timestamp/timestamp_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Tests timestampText's ISO and Japanese forms for date, time and both, zoneSuffix's rendering of
// an offset in seconds, and truncatedDecimal, which prints the number shown by the invalid-date
// message. Inputs are LocalFields from fields(), which sets only the fields the text uses and
// derives seconds by truncating realSeconds.
LocalFields fields(std::int32_t y, std::int32_t m, std::int32_t d, std::int32_t h, std::int32_t mi, double s) {
  LocalFields f{};
  f.year = y;
  f.month = m;
  f.date = d;
  f.hours = h;
  f.minutes = mi;
  f.realSeconds = s;
  f.seconds = static_cast<std::int32_t>(s);
  return f;
}

struct TextCase {
  LocalFields local;
  std::int32_t tzSeconds;
  const char16_t* iso;
  const char16_t* japanese;
};

TEST(TimestampText, IsoAndJapaneseForms) {
  // ISO rounds seconds to milliseconds, so 59.9996 prints as 59:60.000 with no carry into minutes,
  // while the Japanese form prints the truncated seconds, 59. Year -1 is padded to -001, 12345
  // keeps all five digits, and offset 20700 s prints as +05:45.
  const TextCase cases[] = {
      {fields(2024, 1, 2, 9, 5, 7.25), 32400, u"2024-01-02T09:05:07.250+09:00", u"2024年1月2日 9時5分7秒"},
      {fields(2000, 1, 1, 0, 0, 0.0), 0, u"2000-01-01T00:00:00.000Z", u"2000年1月1日 0時0分0秒"},
      {fields(2024, 12, 31, 23, 59, 59.9996), -18000, u"2024-12-31T23:59:60.000-05:00", u"2024年12月31日 23時59分59秒"},
      {fields(-1, 12, 31, 12, 0, 0.5), 0, u"-001-12-31T12:00:00.500Z", u"-1年12月31日 12時0分0秒"},
      {fields(12345, 6, 7, 8, 9, 10.0), 20700, u"12345-06-07T08:09:10.000+05:45", u"12345年6月7日 8時9分10秒"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(timestampText(TimestampTextForm::DateAndTime, false, c.local, c.tzSeconds), c.iso);
    EXPECT_EQ(timestampText(TimestampTextForm::DateAndTime, true, c.local, c.tzSeconds), c.japanese);
  }
  const LocalFields f = fields(2024, 1, 2, 9, 5, 7.25);
  EXPECT_EQ(timestampText(TimestampTextForm::Date, false, f, 32400), u"2024-01-02");
  EXPECT_EQ(timestampText(TimestampTextForm::Time, false, f, 32400), u"09:05:07.250+09:00");
  EXPECT_EQ(timestampText(TimestampTextForm::Date, true, f, 32400), u"2024年1月2日");
  EXPECT_EQ(timestampText(TimestampTextForm::Time, true, f, 32400), u"9時5分7秒");
}

TEST(TimestampText, ZoneSuffixKeepsTheSignUnderOneHour) {
  // Offsets are cut toward zero to whole minutes: 1172 s is 19 min 32 s, giving +00:19, and -2670
  // is 44.5 min, giving -00:44. -59 keeps its minus sign although both parts are zero. 2147483647
  // s is 596523 h 14 min 7 s, and the int32 minimum is the same plus one second, negative.
  const struct {
    std::int32_t offset;
    const char16_t* text;
  } cases[] = {
      {0, u"Z"},
      {1172, u"+00:19"},
      {19800, u"+05:30"},
      {-12600, u"-03:30"},
      {-2670, u"-00:44"},
      {-59, u"-00:00"},
      {46800, u"+13:00"},
      {-43200, u"-12:00"},
      {2147483647, u"+596523:14"},
      {-2147483647 - 1, u"-596523:14"},
  };
  for (const auto& c : cases) EXPECT_EQ(zoneSuffix(c.offset), c.text) << c.offset;
}

TEST(TimestampText, TruncatedDecimal) {
  // Truncation goes toward zero, -0.3 gives "0" without a sign, 1e20 is written out in full, and
  // NaN and -Infinity are spelled as words.
  const struct {
    double value;
    const char16_t* text;
  } cases[] = {
      {-1.0, u"-1"}, {0.3, u"0"},
      {-0.3, u"0"},  {2451545.9, u"2451545"},
      {-5.5, u"-5"}, {1e20, u"100000000000000000000"},
      {NAN, u"NaN"}, {-INFINITY, u"-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(truncatedDecimal(c.value), c.text) << c.value;
}

}  // namespace
