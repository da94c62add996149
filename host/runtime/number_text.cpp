// Number ↔ text conversions of the script language.
#include "host/runtime/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace host {
namespace {

// Each ASCII byte becomes one UTF-16 unit of the same value, which is enough for the digits,
// signs, dots and letters that std::to_string and snprintf produce here.
std::u16string widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool startsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The value 99 is larger than any radix in use, so it stops parseRadix at the first character that
// is not a digit; letters of either case count as hex digits.
int digitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 99;
}

// Digits in base 2 or 16 after their prefix; wraps like the integer type.
ParsedNumber parseRadix(std::u16string_view digits, int radix, bool negative) {
  // Accumulating in unsigned 64 bits makes overflow wrap modulo 2^64 instead of being undefined,
  // e.g. "0x10000000000000000" (1 followed by 16 zeros) gives 0.
  std::uint64_t value = 0;
  for (char16_t c : digits) {
    int digit = digitValue(c);
    // Parsing stops at the first character that is not a digit in this radix and ignores the rest,
    // so "0b102" gives 2 and a bare "0x" gives 0.
    if (digit >= radix) break;
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
  }
  // Negation is also done unsigned, e.g. "-0x1" gives 2^64-1, which the conversion below turns
  // into -1.
  if (negative) value = 0 - value;
  ParsedNumber parsed;
  parsed.integer = static_cast<tTVInteger>(value);
  return parsed;
}

}  // namespace

std::u16string integerToText(tTVInteger value) { return widen(std::to_string(value)); }

std::u16string realToText(tTVReal value) {
  if (std::isnan(value)) return u"NaN";
  if (std::isinf(value)) return value > 0 ? u"+Infinity" : u"-Infinity";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return widen(buffer);
}

ParsedNumber parseNumber(std::u16string_view text) {
  // Skips spaces and the control characters tab through carriage return (\t, \n, \v, \f, \r).
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  // Only one sign is taken, so "--5" leaves "-5" as the rest, which has no digits and gives
  // integer 0.
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  std::u16string_view rest = text.substr(i);
  ParsedNumber parsed;
  // The prefixes are checked after the sign, so "-0x10" gives -16.
  if (startsWith(rest, u"0x") || startsWith(rest, u"0X")) return parseRadix(rest.substr(2), 16, negative);
  if (startsWith(rest, u"0b") || startsWith(rest, u"0B")) return parseRadix(rest.substr(2), 2, negative);
  // The sign is ignored for NaN, and the match is case-sensitive, so "nan" gives integer 0.
  if (startsWith(rest, u"NaN")) {
    parsed.isReal = true;
    parsed.real = std::numeric_limits<tTVReal>::quiet_NaN();
    return parsed;
  }
  if (startsWith(rest, u"Infinity")) {
    parsed.isReal = true;
    parsed.real = negative ? -std::numeric_limits<tTVReal>::infinity() : std::numeric_limits<tTVReal>::infinity();
    return parsed;
  }
  // Collect the decimal literal as ASCII and let strtod/strtoll read it.
  std::string literal = negative ? "-" : "";
  // Counts integer and fraction digits together, so ".5" and "5." are numbers but "." alone is
  // not.
  std::size_t digits = 0;
  std::size_t k = 0;
  auto takeDigits = [&] {
    while (k < rest.size() && rest[k] >= u'0' && rest[k] <= u'9') {
      literal += static_cast<char>(rest[k++]);
      ++digits;
    }
  };
  takeDigits();
  bool isReal = false;
  if (k < rest.size() && rest[k] == u'.') {
    literal += '.';
    ++k;
    isReal = true;
    takeDigits();
  }
  // Nothing numeric was found (e.g. "abc" or "-"), so the default integer 0 is returned.
  if (digits == 0) return parsed;
  // The exponent is taken only when at least one digit follows the optional sign; "1e" and "1e+"
  // read as integer 1.
  if (k < rest.size() && (rest[k] == u'e' || rest[k] == u'E')) {
    std::size_t mark = k + 1;
    if (mark < rest.size() && (rest[mark] == u'+' || rest[mark] == u'-')) ++mark;
    if (mark < rest.size() && rest[mark] >= u'0' && rest[mark] <= u'9') {
      literal += 'e';
      // Copies the exponent's sign, if any.
      for (std::size_t e = k + 1; e < mark; ++e) literal += static_cast<char>(rest[e]);
      k = mark;
      while (k < rest.size() && rest[k] >= u'0' && rest[k] <= u'9') literal += static_cast<char>(rest[k++]);
      isReal = true;
    }
  }
  // An integer too large for long long sets ERANGE and falls through to strtod, so
  // "9223372036854775808" becomes a real.
  if (!isReal) {
    errno = 0;
    long long value = std::strtoll(literal.c_str(), nullptr, 10);
    if (errno != ERANGE) {
      parsed.integer = value;
      return parsed;
    }
  }
  parsed.isReal = true;
  parsed.real = std::strtod(literal.c_str(), nullptr);
  return parsed;
}

tTVInteger realToInteger(tTVReal value) {
  if (std::isnan(value)) return 0;
  constexpr tTVReal kLimit = 9223372036854775808.0;  // 2^63
  if (value >= kLimit) return std::numeric_limits<tTVInteger>::max();
  if (value < -kLimit) return std::numeric_limits<tTVInteger>::min();
  return static_cast<tTVInteger>(value);
}

}  // namespace host
