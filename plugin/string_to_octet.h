// Strings to octets in the four conversion modes scripts know as tpdmLocale ... tpdmBigEndian.
#pragma once

#include "plugin/tjs_string.h"

namespace vornex {

enum OctetMode : tjs_int {
  kOctetModeLocale = 0,        // narrow text in the host's code page, no terminator
  kOctetModePlatform = 1,      // UTF-16 in the machine's byte order
  kOctetModeLittleEndian = 2,  // UTF-16, low byte first
  kOctetModeBigEndian = 3,     // UTF-16, high byte first
};

// Sole owner of one reference to a host octet; dropped on every way out of scope.
class OwnedOctet {
 public:
  explicit OwnedOctet(tTJSVariantOctet* octet) : octet_(octet) {}
  OwnedOctet(OwnedOctet&& other) noexcept : octet_(other.octet_) { other.octet_ = nullptr; }
  OwnedOctet(const OwnedOctet&) = delete;
  OwnedOctet& operator=(const OwnedOctet&) = delete;
  OwnedOctet& operator=(OwnedOctet&&) = delete;
  ~OwnedOctet();

  tTJSVariantOctet* get() const { return octet_; }

 private:
  tTJSVariantOctet* octet_;
};

// Raises "無効なオクテット変換モードが指定されました。" for a mode outside 0..3 and
// "ナロー文字列への変換に失敗しました。" when mode 0 finds no narrow form.
OwnedOctet stringToOctet(const ttstr& text, tjs_int mode, const tjs_char* functionName);

}  // namespace vornex
