// Windows' code page 932 beyond what every converter agrees on: five single bytes that stand for
// U+0080 and the private-use characters U+F8F0 ... U+F8F3, and nine characters that have no form
// (a converter with best fit, like glibc's, gives them a look-alike's code).
#pragma once

namespace host::platform {

struct Cp932Extra {
  char16_t unit;
  unsigned char byte;
};
inline constexpr Cp932Extra kCp932Extras[] = {
    {u'\u0080', 0x80}, {u'\uF8F0', 0xA0}, {u'\uF8F1', 0xFD}, {u'\uF8F2', 0xFE}, {u'\uF8F3', 0xFF}};
inline constexpr char16_t kCp932WithoutForm[] = {u'\u00A2', u'\u00A3', u'\u00A5', u'\u00AC', u'\u2014',
                                                 u'\u2016', u'\u203E', u'\u2212', u'\u301C'};

// A byte that starts a double-byte character; its trail byte may be 0x80 or 0xA0.
inline bool isCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace host::platform
