// Strings to octets in the four conversion modes scripts know as tpdmLocale ... tpdmBigEndian.
#pragma once

#include "plugin/argument_reader.h"
#include "plugin/held_reference.h"
#include "plugin/string_handle.h"

namespace vornex {

enum OctetMode : tjs_int {
  kOctetModeLocale = 0,        // narrow text in the host's code page, no terminator
  kOctetModePlatform = 1,      // UTF-16 in the machine's byte order
  kOctetModeLittleEndian = 2,  // UTF-16, low byte first
  kOctetModeBigEndian = 3,     // UTF-16, high byte first
};

using HeldOctet = HeldReference<tTJSVariantOctet>;

// Raises "無効なオクテット変換モードが指定されました。" for a mode outside 0..3 and
// "ナロー文字列への変換に失敗しました。" when mode 0 finds no narrow form.
HeldOctet stringToOctet(const ttstr& text, tjs_int mode, const tjs_char* functionName);

// The next argument as bytes: a string converted by the optional mode argument after it
// (tpdmLocale when omitted), or an octet as it is (null for one without storage). Anything else
// raises "string or octet expected" for that argument.
HeldOctet readStringOrOctet(ArgumentReader& args);

}  // namespace vornex
