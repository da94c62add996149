// Narrow code pages through WideCharToMultiByte and MultiByteToWideChar, strictly: no best-fit
// look-alikes when encoding, no silent substitutes when decoding.
#include "host/platform/narrow_codec.h"

#include "host/platform/cp932_extras.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace host::platform {
namespace {

// "CP932" or "932", "UTF-8", "ISO-8859-N"; 0 for a name without a number.
UINT codePageNumber(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto number = [](const std::string& digits) -> UINT {
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<UINT>(std::strtoul(digits.c_str(), nullptr, 10));
  };
  if (upper == "UTF-8" || upper == "UTF8") return CP_UTF8;
  if (upper.rfind("ISO-8859-", 0) == 0) {
    const UINT part = number(upper.substr(9));
    return part >= 1 && part <= 15 ? 28590 + part : 0;
  }
  if (upper.rfind("CP", 0) == 0) return number(upper.substr(2));
  return number(upper);
}

}  // namespace

bool isKnownCodePage(const std::string& name) {
  const UINT codePage = codePageNumber(name);
  return codePage != 0 && IsValidCodePage(codePage);
}

std::optional<std::string> encodeNarrow(const std::string& name, std::u16string_view text) {
  const UINT codePage = codePageNumber(name);
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  // UTF-8 rejects unpaired surrogates itself; every other code page reports a default character.
  const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultOut = codePage == CP_UTF8 ? nullptr : &usedDefault;
  const int length = WideCharToMultiByte(codePage, flags, wide, size, nullptr, 0, nullptr, usedDefaultOut);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, wide, size, narrow.data(), length, nullptr, usedDefaultOut);
  return narrow;
}

std::u16string decodeNarrow(const std::string& name, std::string_view bytes) {
  const UINT codePage = codePageNumber(name);
  auto decode = [codePage](const char* data, int size, std::u16string& out) {
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, data, size, nullptr, 0);
    if (length <= 0) return false;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length));
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, data, size, reinterpret_cast<wchar_t*>(out.data() + start),
                        length);
    return true;
  };
  std::u16string text;
  if (decode(bytes.data(), static_cast<int>(bytes.size()), text)) return text;
  // Character by character: the shortest valid sequence at each place, else U+FFFD for one byte.
  // Wine's code page 932 refuses the single bytes that Windows maps to U+0080 and U+F8F0 ...
  // U+F8F3, so those come from the table (a trail byte of a double-byte character is no such byte).
  text.clear();
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const auto extra = std::find_if(std::begin(kCp932Extras), std::end(kCp932Extras),
                                    [byte](const Cp932Extra& e) { return e.byte == byte; });
    if (codePage == 932 && extra != std::end(kCp932Extras)) {
      text += extra->unit;
      ++i;
      continue;
    }
    std::size_t length = 1;
    while (length <= 4 && i + length <= bytes.size() && !decode(bytes.data() + i, static_cast<int>(length), text))
      ++length;
    if (length > 4 || i + length > bytes.size()) {
      text += u'\uFFFD';
      length = 1;
    }
    i += length;
  }
  return text;
}

}  // namespace host::platform
