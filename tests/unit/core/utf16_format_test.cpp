// formatUtf16: C printf results in UTF-16, limits and malformed conversions.
#include "text/utf16_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <string>

namespace {

// Tests that vornex::formatUtf16 follows C printf rules for a UTF-16 format string and a va_list,
// reading %s arguments as UTF-8 and %ls as UTF-16. It must never return more UTF-16 code units
// than its limit. formatLimited forwards its variadic arguments as a va_list, and format calls it
// with a limit of 8191.
std::u16string formatLimited(std::size_t maxUnits, const char16_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  // The va_list is consumed by this one call, so va_start and va_end bracket it.
  std::u16string text = vornex::formatUtf16(format, args, maxUnits);
  va_end(args);
  return text;
}

// Arguments go through C variadics, so each must already have the type its conversion reads, such
// as unsigned for %x or a char16_t pointer for %ls.
template <typename... Args>
std::u16string format(const char16_t* text, Args... args) {
  return formatLimited(8191, text, args...);
}

struct Case {
  std::u16string actual;
  std::u16string expected;
};

TEST(Utf16Format, FollowsPrintfRules) {
  // %+03d counts the sign in its width, and %hhd turns 257 into char value 1. A negative * width
  // left-justifies, and a negative * precision acts as if none were given, so six decimals. %ls
  // widths and precisions count UTF-16 units. Bad UTF-8 bytes in these cases each become U+FFFD.
  // An unknown %q is copied as it is and takes no argument, so 4 goes to %d, and a lone trailing %
  // is kept.
  const Case cases[] = {
      {format(u"%+03d:%02d", 9, 0), u"+09:00"},
      {format(u"%+03d:%02d", -3, 30), u"-03:30"},
      {format(u"%+03d", 0), u"+00"},
      {format(u"%+03d", 123), u"+123"},
      {format(u"%02d:%02d:%06.3f", 9, 5, 7.25), u"09:05:07.250"},
      {format(u"%06.3f", 59.9996), u"60.000"},
      {format(u"%04d-%02d-%02d", -1, 1, 2), u"-001-01-02"},
      {format(u"%04d", 12345), u"12345"},
      {format(u"%d年%d月%d日", 2024, 1, 2), u"2024年1月2日"},
      {format(u"%d時%d分%d秒", 9, 5, 7), u"9時5分7秒"},
      {format(u"%02x%02x", 10, 255), u"0aff"},
      {format(u"%08x", 0xDEADBEEFu), u"deadbeef"},
      {format(u"%X", 48879u), u"BEEF"},
      {format(u"%lld", LLONG_MIN), u"-9223372036854775808"},
      {format(u"%llu", ULLONG_MAX), u"18446744073709551615"},
      {format(u"%hhd", 257), u"1"},
      {format(u"%*d|%-*d|", 3, 7, 3, 7), u"  7|7  |"},
      {format(u"%*d|", -3, 7), u"7  |"},
      {format(u"%.*f", 2, 3.14159), u"3.14"},
      {format(u"%.*f", -1, 0.5), u"0.500000"},
      {format(u"%e", 1234.5), u"1.234500e+03"},
      {format(u"%g", 0.0001), u"0.0001"},
      {format(u"100%%"), u"100%"},
      {format(u"[%5ls][%-5ls][%.1ls]", u"日本", u"日本", u"日本"), u"[   日本][日本   ][日]"},
      {format(u"%ls", static_cast<const char16_t*>(nullptr)), u"(null)"},
      {format(u"%s|%3s", "caf\xC3\xA9", "a"), u"café|  a"},
      {format(u"%s", "\xFF!"), u"\uFFFD!"},
      {format(u"%s", "\xF8\x88\x80\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {format(u"%s", "\xE6\x97"), u"\uFFFD\uFFFD"},
      {format(u"%s", "\xF0\x9F\x98\x80"), u"😀"},
      {format(u"%c%c", static_cast<int>(u'年'), static_cast<int>(u'x')), u"年x"},
      {format(u"😀%d", 1), u"😀1"},
      {format(u"%q%d", 4), u"%q4"},
      {format(u"50%"), u"50%"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Utf16Format, StaysWithinTheLimit) {
  EXPECT_EQ(formatLimited(5, u"abcdefgh"), u"abcde");
  EXPECT_EQ(formatLimited(5, u"abc%d", 12345), u"abc12");
  // A cut between the two halves of a surrogate pair drops the lone half.
  EXPECT_EQ(formatLimited(5, u"abcd😀"), u"abcd");
  EXPECT_EQ(formatLimited(6, u"abcd😀"), u"abcd😀");
  // A width past the limit is cut to the first four padding spaces.
  EXPECT_EQ(formatLimited(4, u"%100000d", 1), u"    ");
  // The result fills exactly the limit of 8191.
  EXPECT_EQ(formatLimited(8191, u"%9000d", 1).size(), 8191u);
  // A huge precision is cut to the limit of three units as well.
  EXPECT_EQ(formatLimited(3, u"%.100000f", 1.0), u"1.0");
  // A limit of 0 gives empty text.
  EXPECT_EQ(formatLimited(0, u"abc"), u"");
}

}  // namespace
