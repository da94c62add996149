// stringToOctet: the narrow code-page form, or the UTF-16 units in a chosen byte order.
#include "plugin/string_to_octet.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "plugin/host_imports.h"
#include "plugin/messages.h"
#include "plugin/plugin_error.h"

namespace vornex {
namespace {

HeldOctet makeOctet(const std::vector<tjs_uint8>& bytes) {
  static const tjs_uint8 kNoBytes = 0;  // the host gets a valid address even for an empty octet
  // data() of an empty vector may be null; the size passed stays 0 either way.
  const tjs_uint8* data = bytes.empty() ? &kNoBytes : bytes.data();
  return HeldOctet::adopt(imports::octetAllocate(data, static_cast<tjs_uint>(bytes.size())));
}

std::vector<tjs_uint8> narrowBytes(const ttstr& text, const tjs_char* functionName) {
  const tjs_int length = text.GetNarrowStrLen();
  // A negative narrow length means the host has no narrow form, and the error is raised before any
  // buffer is made.
  if (length < 0) raisePluginError(message::kNarrowConversionFailed, functionName);
  // One byte more than the narrow length leaves room for the terminator ToNarrowStr writes after
  // `max` characters. A length of 5 gives a 6-byte buffer, and 5 bytes remain after pop_back.
  std::vector<tjs_uint8> bytes(static_cast<std::size_t>(length) + 1);
  text.ToNarrowStr(reinterpret_cast<tjs_nchar*>(bytes.data()), length);
  bytes.pop_back();  // the terminator
  return bytes;
}

std::vector<tjs_uint8> utf16Bytes(const ttstr& text, bool bigEndian) {
  const std::u16string_view units = text.view();
  std::vector<tjs_uint8> bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    // Each unit is split into its two bytes. For u+3042 the high byte is 0x30 and the low byte is
    // 0x42, so big-endian gives 30 42 and little-endian gives 42 30.
    const auto high = static_cast<tjs_uint8>(unit >> 8);
    const auto low = static_cast<tjs_uint8>(unit & 0xFF);
    if (bigEndian) {
      bytes.push_back(high);
      bytes.push_back(low);
    } else {
      bytes.push_back(low);
      bytes.push_back(high);
    }
  }
  return bytes;
}

}  // namespace

HeldOctet stringToOctet(const ttstr& text, tjs_int mode, const tjs_char* functionName) {
  // The cast to unsigned turns a negative mode into a large value, so -1 reaches the default case
  // just as 4 does.
  switch (static_cast<tjs_uint>(mode)) {
    case kOctetModeLocale: return makeOctet(narrowBytes(text, functionName));
    // The byte order comes from std::endian::native at compile time, so on a little-endian machine
    // this mode gives the same bytes as mode 2.
    case kOctetModePlatform: return makeOctet(utf16Bytes(text, std::endian::native == std::endian::big));
    case kOctetModeLittleEndian: return makeOctet(utf16Bytes(text, false));
    case kOctetModeBigEndian: return makeOctet(utf16Bytes(text, true));
    default: raisePluginError(message::kInvalidOctetMode, functionName);
  }
}

HeldOctet readStringOrOctet(ArgumentReader& args) {
  // The type is tested at the current position before anything is read, so when both tests fail
  // that same position is the one named in the error.
  if (args.hasType(args.position(), ArgumentType::String)) {
    const ttstr text(args.requireString());
    // The mode is read from the argument after the string; when it is omitted, locale mode is
    // used.
    const tjs_int mode = args.optionalInt32(kOctetModeLocale);
    return stringToOctet(text, mode, args.functionName());
  }
  if (args.hasType(args.position(), ArgumentType::Octet))
    return HeldOctet::share(args.requireOctet().AsOctetNoAddRef());
  args.raiseForArgument(message::kStringOrOctetExpected, args.position());
}

}  // namespace vornex
