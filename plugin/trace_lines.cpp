// Trace lines: made once per link for the usual counts, else written out when needed.
#include "plugin/trace_lines.h"

#include <charconv>
#include <string>

#include "plugin/log.h"
#include "plugin/prepared_strings.h"

namespace vornex {
namespace {

// Prepared: argument counts and indexes 0-7, required counts 0-3 (what the functions ask for).
constexpr tjs_int kCountSpan = 8;
constexpr tjs_int kRequiredSpan = 4;

PreparedStrings constructorLines;  // by count, then required count
PreparedStrings isValidLines;      // by count, then index
PreparedStrings verdictLines;      // unmatched, matched

constexpr const tjs_char* kVerdicts[] = {u"IsValid: unmatched", u"IsValid: matched"};

void appendDecimal(std::u16string& text, tjs_int value) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (const char* digit = digits; digit != end; ++digit) text += static_cast<char16_t>(*digit);
}

// `label` + first + `separator` + second, the numbers in decimal.
std::u16string lineOf(const tjs_char* label, tjs_int first, const tjs_char* separator, tjs_int second) {
  std::u16string text(label);
  appendDecimal(text, first);
  text += separator;
  appendDecimal(text, second);
  return text;
}

std::u16string constructorText(tjs_int count, tjs_int required) {
  return lineOf(u"Constructor: num=", count, u" req=", required);
}

std::u16string isValidText(tjs_int count, tjs_int index) { return lineOf(u"IsValid: num=", count, u" index=", index); }

// The prepared line at (row, column), or null outside the prepared ranges.
const ttstr* preparedLine(const PreparedStrings& lines, tjs_int row, tjs_int column, tjs_int columns) {
  if (row < 0 || row >= kCountSpan || column < 0 || column >= columns) return nullptr;
  return lines.find(static_cast<std::size_t>(row * columns + column));
}

}  // namespace

void traceConstructor(tjs_int count, tjs_int required) {
  if (const ttstr* line = preparedLine(constructorLines, count, required, kRequiredSpan)) return addLog(*line);
  addLog(ttstr(constructorText(count, required).c_str()));
}

void traceIsValid(tjs_int count, tjs_int index, bool valid) {
  if (const ttstr* line = preparedLine(isValidLines, count, index, kCountSpan))
    addLog(*line);
  else
    addLog(ttstr(isValidText(count, index).c_str()));
  if (const ttstr* verdict = verdictLines.find(valid ? 1 : 0)) return addLog(*verdict);
  addLog(kVerdicts[valid ? 1 : 0]);
}

void prepareTraceLines() {
  constructorLines.make(kCountSpan * kRequiredSpan, [](std::size_t i) {
    const auto cell = static_cast<tjs_int>(i);
    return constructorText(cell / kRequiredSpan, cell % kRequiredSpan);
  });
  isValidLines.make(kCountSpan * kCountSpan, [](std::size_t i) {
    const auto cell = static_cast<tjs_int>(i);
    return isValidText(cell / kCountSpan, cell % kCountSpan);
  });
  verdictLines.make(2, [](std::size_t i) { return std::u16string(kVerdicts[i]); });
}

void releaseTraceLines() {
  constructorLines.release();
  isValidLines.release();
  verdictLines.release();
}

}  // namespace vornex
