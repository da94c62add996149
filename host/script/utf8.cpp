// Code-point decoding and encoding, strict on decoding so the lexer can reject bad sources.
#include "host/script/utf8.h"

namespace host::script {

// text[at] is read unchecked, so at must be below text.size(). For example, bytes C3 A9 give lead
// bits 0x03, then (0x03 << 6) | 0x29 = 0xE9, and at moves by 2.
char32_t decodeUtf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    // Continuation bytes (10xxxxxx) and lead bytes from 0xF8 upward start no sequence.
    ++at;
    return kInvalidCodePoint;
  }
  if (at + length > text.size()) {
    ++at;
    return kInvalidCodePoint;
  }
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return kInvalidCodePoint;
    }
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // For example, C0 80 decodes to 0, which is below the 0x80 a two-byte form needs, so it is
  // rejected as overlong.
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++at;
    return kInvalidCodePoint;
  }
  at += length;
  return value;
}

void appendUtf16(std::u16string& out, char32_t codePoint) {
  if (codePoint >= 0x10000) {
    // For example, U+1F600 becomes 0xF600, giving the high unit 0xD800 + 0x3D = 0xD83D and the low
    // unit 0xDC00 + 0x200 = 0xDE00.
    codePoint -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
  } else {
    out += static_cast<char16_t>(codePoint);
  }
}

}  // namespace host::script
