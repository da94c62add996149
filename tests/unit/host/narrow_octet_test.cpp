// Narrow text in the host's code page (default CP932, selectable) and octets with their list text.
#include <cstring>

#include "host/runtime/narrow_text.h"
#include "host_test_support.h"

namespace host {
namespace {

// The code page setting is process-wide, so each test restores the default before the leak check
// runs.
class NarrowTextTest : public testing::LeakCheckedTest {
 protected:
  void TearDown() override {
    setNarrowCodePage(kDefaultNarrowCodePage);
    LeakCheckedTest::TearDown();
  }
};

// A length of -1 means some character has no narrow form; those cases stop after the length check.
TEST_F(NarrowTextTest, ConvertsToTheCodePageOrReportsMinusOne) {
  struct Case {
    const char* codePage;
    const char16_t* text;
    tjs_int length;
    const char* bytes;
  } cases[] = {
      {"CP932", u"AB", 2, "AB"},
      {"CP932", u"\u3042", 2, "\x82\xA0"},    // hiragana a
      {"CP932", u"\u00E9", -1, nullptr},      // é has no CP932 form
      {"CP932", u"\U0001F600", -1, nullptr},  // neither has an emoji
      {"CP932", u"", 0, ""},
      {"UTF-8", u"\u00E9", 2, "\xC3\xA9"},
      {"ISO-8859-1", u"\u00E9", 1, "\xE9"},
  };
  for (const Case& c : cases) {
    setNarrowCodePage(c.codePage);
    tTJSString s(c.text);
    ASSERT_EQ(s.GetNarrowStrLen(), c.length) << c.codePage;
    if (c.length < 0) continue;
    // The buffer is one byte longer and filled with 'x', so EXPECT_STREQ only passes if
    // ToNarrowStr writes the terminator at index length.
    std::vector<tjs_nchar> buffer(static_cast<std::size_t>(c.length) + 1, 'x');
    s.ToNarrowStr(buffer.data(), c.length);
    EXPECT_STREQ(buffer.data(), c.bytes) << c.codePage;
  }
}

// Code page 932 converts as on Windows, also where glibc's CP932 differs: five single bytes have
// characters, and no character gets a look-alike's code.
TEST_F(NarrowTextTest, CodePage932FollowsWindows) {
  // A null bytes field means the text must have no narrow form at all.
  struct Case {
    const char16_t* text;
    const char* bytes;  // nullptr: no narrow form
  } cases[] = {
      {u"\u0080", "\x80"},
      {u"\uF8F0", "\xA0"},
      {u"\uF8F1\uF8F2\uF8F3", "\xFD\xFE\xFF"},
      {u"a\u0080\u3042", "a\x80\x82\xA0"},
      {u"\u2015", "\x81\x5C"},
      {u"\uFF5E", "\x81\x60"},
      {u"\u2225", "\x81\x61"},
      {u"\uFF0D", "\x81\x7C"},
      {u"\uFFE0", "\x81\x91"},
      {u"\uFFE1", "\x81\x92"},
      {u"\uFFE2", "\x81\xCA"},
      {u"\u00A2", nullptr},
      {u"\u00A3", nullptr},
      {u"\u00A5", nullptr},
      {u"\u00AC", nullptr},
      {u"\u2014", nullptr},
      {u"\u2016", nullptr},
      {u"\u203E", nullptr},
      {u"\u2212", nullptr},
      {u"x\u301C", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> narrow = toNarrow(c.text);
    ASSERT_EQ(narrow.has_value(), c.bytes != nullptr) << ::testing::PrintToString(std::u16string(c.text));
    if (!narrow) continue;
    EXPECT_EQ(*narrow, c.bytes);
    // Every text that converts must also round-trip back to the same UTF-16.
    EXPECT_EQ(fromNarrow(*narrow), c.text);
  }
  // A trail byte 0x80 or 0xA0 belongs to its double-byte character; a lone lead byte is invalid.
  EXPECT_EQ(fromNarrow("\x81\x80\x81\xA0"), u"\u00F7\u25A1");
  // A lead byte with no trail byte decodes to U+FFFD.
  EXPECT_EQ(fromNarrow("\x82"), u"\uFFFD");
  // The single byte 0xA0 decodes to a character of its own, and the lone lead byte after it still
  // becomes U+FFFD.
  EXPECT_EQ(fromNarrow("\xA0\x82"), u"\uF8F0\uFFFD");
}

TEST_F(NarrowTextTest, ToNarrowStrStopsAtTheLimit) {
  tTJSString s(u"abcdef");
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // A limit of 3 copies "abc" and puts the terminator in buffer[3], over the last 'x'.
  s.ToNarrowStr(buffer, 3);
  EXPECT_STREQ(buffer, "abc");
}

TEST_F(NarrowTextTest, NarrowAssignmentReadsTheCodePage) {
  tTJSVariant v;
  // Assigning a narrow char pointer decodes it through the current code page.
  v = "\x82\xA0";
  EXPECT_EQ(testing::text(v), u"\u3042");
  // An unknown code page throws and leaves the previous one, CP932, in place.
  EXPECT_THROW(setNarrowCodePage("NO-SUCH-CODEPAGE"), ScriptError);
  EXPECT_EQ(narrowCodePage(), "CP932");
}

class OctetTest : public testing::LeakCheckedTest {};

TEST_F(OctetTest, ListTextHasSixteenBytesALine) {
  std::vector<tjs_uint8> bytes(18);
  // Byte i is i*15, so the 18 bytes run from 0x00 to 0xff (17*15 = 255); 16 bytes fill the first
  // line, and the last two start a second line with no trailing newline.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<tjs_uint8>(i * 15);
  tTJSVariantOctet* octet = tTJSVariantOctet::create(bytes.data(), static_cast<tjs_uint>(bytes.size()));
  EXPECT_EQ(TJSOctetToListString(octet).view(), u"00 0f 1e 2d 3c 4b 5a 69 78 87 96 a5 b4 c3 d2 e1\nf0 ff");
  octet->Release();
  tTJSVariantOctet* empty = tTJSVariantOctet::create(nullptr, 0);
  EXPECT_EQ(TJSOctetToListString(empty).view(), u"");
  // Even an empty octet has a non-null data pointer.
  EXPECT_NE(empty->GetData(), nullptr);
  empty->Release();
  // A null octet gives an empty string rather than failing.
  EXPECT_EQ(TJSOctetToListString(nullptr).view(), u"");
}

TEST_F(OctetTest, JoinedOctetCopiesBothPiecesAndCountsLive) {
  std::int64_t before = liveCounts().octets;
  const tjs_uint8 first[] = {1, 2};
  const tjs_uint8 second[] = {3};
  tTJSVariantOctet* joined = tTJSVariantOctet::create(first, 2, second, 1);
  EXPECT_EQ(liveCounts().octets, before + 1);
  ASSERT_EQ(joined->GetLength(), 3u);
  EXPECT_EQ(std::memcmp(joined->GetData(), "\x01\x02\x03", 3), 0);
  // The holder's reference keeps the octet alive after the Release below and is dropped when the
  // holder goes out of scope, so the leak check balances.
  tTJSVariant holder(joined);  // takes its own reference
  joined->Release();
  EXPECT_EQ(holder.AsOctetNoAddRef()->GetLength(), 3u);
}

}  // namespace
}  // namespace host
