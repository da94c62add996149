// The log path: message formatting, and the writer that turns lines into buffered UTF-8.
#include <cstdio>
#include <string>

#include "host/runtime/engine.h"
#include "host/runtime/log_writer.h"
#include "host_test_support.h"

namespace host {
namespace {

// Lines built in these tests are host strings, so the leak check also covers the writer's handling
// of them.
class LogPathTest : public testing::LeakCheckedTest {};

// Everything written to `file` so far.
std::string contents(std::FILE* file) {
  // Flushes the C stream first so that bytes still held in the FILE buffer are counted, then reads
  // from the start to the end of the file.
  std::fflush(file);
  std::string bytes;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
  return bytes;
}

// A placeholder with no argument (%3) and a percent sign with no digit after it stay literal; an
// empty format and a null format both yield an empty string.
TEST_F(LogPathTest, FormatsPlaceholdersAndKeepsOtherPercentSigns) {
  struct Case {
    const tjs_char* format;
    std::u16string expected;
  } cases[] = {
      {u"Constructor: num=%1 req=%2", u"Constructor: num=one req=two"},
      {u"%2%1%2", u"twoonetwo"},
      {u"100% %3 %", u"100% %3 %"},
      {u"%1", u"one"},
      {u"", u""},
      {nullptr, u""},
  };
  for (const auto& [format, expected] : cases)
    EXPECT_EQ(formatMessage(format, tTJSString(u"one"), tTJSString(u"two")).view(), expected);
  // Empty arguments replace their placeholders with nothing.
  EXPECT_EQ(formatMessage(u"[%1|%2]", tTJSString(), tTJSString()).view(), u"[|]");
}

TEST_F(LogPathTest, WritesEachLineAsUtf8WhenFlushed) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    LogWriter writer(file);
    writer.write(u"IsValid: matched");
    // An empty line still produces its newline, which shows up as the doubled "\n\n" in the
    // expected bytes.
    writer.write(u"");
    writer.write(u"第1引数 \U0001F600 \xD800!");  // a lone surrogate becomes U+FFFD
    // write only buffers, so nothing reaches the file until flush.
    EXPECT_EQ(contents(file), "") << "lines wait in the buffer";
    writer.flush();
    EXPECT_EQ(contents(file),
              "IsValid: matched\n\n\xE7\xAC\xAC"
              "1\xE5\xBC\x95\xE6\x95\xB0 \xF0\x9F\x98\x80 \xEF\xBF\xBD!\n");
  }
  std::fclose(file);
}

TEST_F(LogPathTest, KeepsOrderAcrossFullBuffersAndLinesLongerThanTheBuffer) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // Each 'é' is expected as two bytes, so this line becomes 200000 bytes plus its newline.
  const std::u16string huge(100000, u'é');
  std::string expected;
  {
    LogWriter writer(file);
    for (int i = 0; i < 5000; ++i) {
      const std::string line = "line " + std::to_string(i);
      writer.write(std::u16string(line.begin(), line.end()));
      expected += line + "\n";
      // The huge line goes in the middle of the stream, so ordering is checked across both
      // buffer-full flushes and a line bigger than any buffer.
      if (i == 2500) {
        writer.write(huge);
        for (std::size_t k = 0; k < huge.size(); ++k) expected += "\xC3\xA9";
        expected += "\n";
      }
    }
  }  // the writer flushes when it goes
  EXPECT_EQ(contents(file), expected);
  std::fclose(file);
}

TEST_F(LogPathTest, SwitchingOutputHandsPendingLinesToTheOldFileAndNullDiscards) {
  std::FILE* first = std::tmpfile();
  std::FILE* second = std::tmpfile();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  {
    LogWriter writer(first);
    writer.write(u"one");
    // Switching output flushes the pending "one" into the first file before further lines go to
    // the second.
    writer.setOutput(second);
    writer.write(u"two");
    // With a null output, the lines that follow are dropped and the later flush writes nothing.
    writer.setOutput(nullptr);
    writer.write(u"dropped");
    writer.flush();
  }
  EXPECT_EQ(contents(first), "one\n");
  EXPECT_EQ(contents(second), "two\n");
  std::fclose(first);
  std::fclose(second);
}

}  // namespace
}  // namespace host
