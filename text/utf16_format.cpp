// formatUtf16: a UTF-16 printf that hands each numeric conversion to the C library's snprintf.
//
// A wide printf would produce wchar_t text, which is UTF-32 where wchar_t has 32 bits; here the
// format's literal text stays UTF-16 and only the conversions (ASCII output) pass through the
// narrow printf, which follows the C rules for flags, width and precision exactly.
#include "text/utf16_format.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vornex {
namespace {

// Width and precision beyond this cannot change the visible (truncated) text.
constexpr unsigned kFieldCap = 1u << 16;

// Length modifiers as in C printf; the emit functions below map each to the type passed to va_arg.
enum class Length { None, hh, h, l, ll, j, z, t, L };

// One parsed % conversion. Flags are kept as narrow chars so narrowSpec can replay them into a
// snprintf format.
struct Conversion {
  std::string flags;
  bool hasWidth = false;
  unsigned width = 0;
  bool hasPrecision = false;
  unsigned precision = 0;
  Length length = Length::None;
  char type = 0;
};

bool isFlag(char16_t c) { return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads decimal digits, clamping at each step, so a long run of digits stops at kFieldCap:
// 99999999 gives 65536. Since value never exceeds kFieldCap before the multiply, value*10 + digit
// cannot overflow unsigned.
unsigned readNumber(const char16_t*& p) {
  unsigned value = 0;
  while (isDigit(*p)) {
    value = std::min(kFieldCap, value * 10 + static_cast<unsigned>(*p - u'0'));
    ++p;
  }
  return value;
}

// Consumes one or two units of a length modifier. Any other unit is left in place and yields None.
Length readLength(const char16_t*& p) {
  switch (*p) {
    case u'h':
      ++p;
      if (*p == u'h') return ++p, Length::hh;
      return Length::h;
    case u'l':
      ++p;
      if (*p == u'l') return ++p, Length::ll;
      return Length::l;
    case u'j': return ++p, Length::j;
    case u'z': return ++p, Length::z;
    case u't': return ++p, Length::t;
    case u'L': return ++p, Length::L;
    default: return Length::None;
  }
}

// The inverse of readLength, used when rebuilding the narrow format; None adds nothing.
const char* lengthText(Length length) {
  switch (length) {
    case Length::hh: return "hh";
    case Length::h: return "h";
    case Length::l: return "l";
    case Length::ll: return "ll";
    case Length::j: return "j";
    case Length::z: return "z";
    case Length::t: return "t";
    case Length::L: return "L";
    case Length::None: break;
  }
  return "";
}

// Decodes UTF-8 into UTF-16. Any bad lead byte, missing continuation, overlong form, surrogate
// code point or value above 0x10FFFF becomes one U+FFFD and advances a single byte, so the
// following byte gets its own attempt. For example, U+1F600 minus 0x10000 is 0xF600, giving the
// pair D83D DE00.
std::u16string decodeUtf8(std::string_view bytes) {
  std::u16string units;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // Continuation bytes, 0xC0, 0xC1 and 0xF5 and above never start a character (extra = 4).
    const std::size_t extra = lead < 0x80   ? 0
                              : lead < 0xC2 ? 4
                              : lead < 0xE0 ? 1
                              : lead < 0xF0 ? 2
                              : lead < 0xF5 ? 3
                                            : 4;
    // Keeps only the payload bits of the lead byte for its sequence length.
    char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    // The sequence is valid only if all extra continuation bytes lie inside the input.
    bool valid = extra < 4 && i + extra < bytes.size();
    for (std::size_t k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // kSmallest is indexed by extra. Because !valid is tested first, index 4 is never read.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (!valid || code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
      units.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(code));
    }
    i += extra + 1;
  }
  return units;
}

// Walks the format once, taking arguments in order from its own copy of the caller's va_list and
// appending into out_, which is capped at maxUnits_. Copying is deleted because the object owns
// that va_list copy, which must get exactly one va_end.
class Formatter {
 public:
  // va_copy leaves the caller's list untouched, so the caller still ends it separately, as
  // formatText does.
  Formatter(std::va_list args, std::size_t maxUnits) : maxUnits_(maxUnits) { va_copy(args_, args); }
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;
  ~Formatter() { va_end(args_); }

  // Literal units are copied one at a time, %% becomes a single %, and anything else is parsed as
  // a conversion. The loop stops once the output is full, and finish then trims a dangling half
  // pair.
  std::u16string run(const char16_t* format) {
    for (const char16_t* p = format; *p && !full();) {
      if (*p != u'%') {
        append(std::u16string_view(p, 1));
        ++p;
      } else if (p[1] == u'%') {
        append(u"%");
        p += 2;
      } else {
        p = convert(p);
      }
    }
    finish();
    return std::move(out_);
  }

 private:
  bool full() const { return out_.size() >= maxUnits_; }

  // Appends only what still fits. The min keeps the subtraction from wrapping when out_ is already
  // at the limit.
  void append(std::u16string_view units) { out_.append(units.substr(0, maxUnits_ - std::min(maxUnits_, out_.size()))); }

  void appendAscii(std::string_view text) {
    // Widens each byte of snprintf's ASCII output to one UTF-16 unit.
    std::u16string units(text.begin(), text.end());
    append(units);
  }

  // Cutting at the limit must not leave half of a surrogate pair.
  void finish() {
    // Only a high surrogate (D800 to DBFF) at the very end can be half of a pair.
    if (out_.size() >= maxUnits_ && !out_.empty() && out_.back() >= 0xD800 && out_.back() < 0xDC00) out_.pop_back();
  }

  // Parses one conversion at `start` ('%'); returns where the text continues.
  const char16_t* convert(const char16_t* start) {
    // Parses in C order: flags, width, precision, length, type. A * width takes its int argument
    // before a * precision does.
    const char16_t* p = start + 1;
    Conversion c;
    while (isFlag(*p)) c.flags.push_back(static_cast<char>(*p++));
    if (*p == u'*') {
      ++p;
      setWidth(c, va_arg(args_, int));
    } else if (isDigit(*p)) {
      c.hasWidth = true;
      c.width = readNumber(p);
    }
    if (*p == u'.') {
      ++p;
      c.hasPrecision = true;
      if (*p == u'*') {
        ++p;
        const int precision = va_arg(args_, int);
        c.hasPrecision = precision >= 0;  // a negative precision is taken as omitted
        c.precision = c.hasPrecision ? std::min(kFieldCap, static_cast<unsigned>(precision)) : 0;
      } else {
        c.precision = readNumber(p);
      }
    }
    c.length = readLength(p);
    // Only an ASCII, non-terminator unit becomes the type. Otherwise the type stays 0, which emit
    // rejects.
    if (*p < 0x80 && *p != 0) c.type = static_cast<char>(*p);
    if (!emit(c)) {
      // Not a conversion we know: show it as written.
      append(std::u16string_view(start, static_cast<std::size_t>(p - start) + (*p ? 1 : 0)));
    }
    // At the end of the format, p stays on the terminator so the run loop ends.
    return *p ? p + 1 : p;
  }

  // A negative * width means left-justify by its magnitude. 0u - unsigned avoids overflow: INT_MIN
  // gives 2147483648, which is then capped to 65536.
  static void setWidth(Conversion& c, int width) {
    c.hasWidth = true;
    if (width < 0) {
      c.flags.push_back('-');
      c.width = std::min(kFieldCap, 0u - static_cast<unsigned>(width));
    } else {
      c.width = std::min(kFieldCap, static_cast<unsigned>(width));
    }
  }

  // Rebuilds a narrow spec from the parsed parts. For example, flags "-", width 8, precision 3,
  // length ll and type d give "%-8.3lld".
  static std::string narrowSpec(const Conversion& c) {
    std::string narrowFormat = "%" + c.flags;
    if (c.hasWidth) narrowFormat += std::to_string(c.width);
    if (c.hasPrecision) {
      narrowFormat.push_back('.');  // appended separately: g++ 12 -O3 misreads "." + to_string as overlapping
      narrowFormat += std::to_string(c.precision);
    }
    narrowFormat += lengthText(c.length);
    narrowFormat.push_back(c.type);
    return narrowFormat;
  }

  template <typename T>
  void emitNumber(const Conversion& c, T value) {
    const std::string narrowFormat = narrowSpec(c);
    const int length = std::snprintf(nullptr, 0, narrowFormat.c_str(), value);
    if (length <= 0) return;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), narrowFormat.c_str(), value);
    text.resize(static_cast<std::size_t>(length));
    appendAscii(text);
  }

  // Precision caps the number of UTF-16 units and width pads with spaces, on the left unless the
  // '-' flag is present. The '0' flag plays no part here.
  void emitText(const Conversion& c, std::u16string_view text) {
    if (c.hasPrecision && c.precision < text.size()) text = text.substr(0, c.precision);
    const std::size_t padding = c.hasWidth && c.width > text.size() ? c.width - text.size() : 0;
    const bool leftAligned = c.flags.find('-') != std::string::npos;
    if (!leftAligned) append(std::u16string(padding, u' '));
    append(text);
    if (leftAligned) append(std::u16string(padding, u' '));
  }

  // hh and h read an int because of default argument promotion; snprintf narrows the value from
  // the replayed length text. L is refused without consuming an argument, so the spec is shown as
  // written.
  bool emitSigned(const Conversion& c) {
    switch (c.length) {
      case Length::None:
      case Length::hh:
      case Length::h: emitNumber(c, va_arg(args_, int)); return true;
      case Length::l: emitNumber(c, va_arg(args_, long)); return true;
      case Length::ll: emitNumber(c, va_arg(args_, long long)); return true;
      case Length::j: emitNumber(c, va_arg(args_, std::intmax_t)); return true;
      case Length::z:
      case Length::t: emitNumber(c, va_arg(args_, std::ptrdiff_t)); return true;
      case Length::L: return false;
    }
    return false;
  }

  // The same mapping as emitSigned, except that z reads size_t and t reads ptrdiff_t.
  bool emitUnsigned(const Conversion& c) {
    switch (c.length) {
      case Length::None:
      case Length::hh:
      case Length::h: emitNumber(c, va_arg(args_, unsigned)); return true;
      case Length::l: emitNumber(c, va_arg(args_, unsigned long)); return true;
      case Length::ll: emitNumber(c, va_arg(args_, unsigned long long)); return true;
      case Length::j: emitNumber(c, va_arg(args_, std::uintmax_t)); return true;
      case Length::z: emitNumber(c, va_arg(args_, std::size_t)); return true;
      case Length::t: emitNumber(c, va_arg(args_, std::ptrdiff_t)); return true;
      case Length::L: return false;
    }
    return false;
  }

  // Returns false for unknown types and for L with an integer type. convert then prints the spec
  // text instead.
  bool emit(const Conversion& c) {
    switch (c.type) {
      case 'd':
      case 'i': return emitSigned(c);
      case 'u':
      case 'o':
      case 'x':
      case 'X': return emitUnsigned(c);
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (c.length == Length::L) {
          emitNumber(c, va_arg(args_, long double));
        } else {
          emitNumber(c, va_arg(args_, double));
        }
        return true;
      case 'c': {
        // %c takes an int and keeps its low 16 bits as one UTF-16 unit.
        const auto unit = static_cast<char16_t>(va_arg(args_, int));
        emitText(c, std::u16string_view(&unit, 1));
        return true;
      }
      case 's':
        // %ls takes UTF-16 text, and plain %s takes UTF-8 that is decoded first. A null pointer
        // prints as (null) in both.
        if (c.length == Length::l) {
          const auto* text = va_arg(args_, const char16_t*);
          emitText(c, text ? std::u16string_view(text) : std::u16string_view(u"(null)"));
        } else {
          const auto* text = va_arg(args_, const char*);
          emitText(c, text ? decodeUtf8(text) : u"(null)");
        }
        return true;
      case 'p': emitNumber(c, va_arg(args_, void*)); return true;
      default: return false;
    }
  }

  std::size_t maxUnits_;
  std::va_list args_;
  std::u16string out_;
};

}  // namespace

// A null format yields an empty string and reads no arguments.
std::u16string formatUtf16(const char16_t* format, std::va_list args, std::size_t maxUnits) {
  if (!format) return {};
  return Formatter(args, maxUnits).run(format);
}

// Variadic front end, capped at kMaxFormattedUnits. If formatting throws, va_end still runs before
// the exception is rethrown.
std::u16string formatText(const char16_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::u16string text;
  try {
    text = formatUtf16(format, args, kMaxFormattedUnits);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return text;
}

}  // namespace vornex
