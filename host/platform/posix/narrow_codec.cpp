// Narrow code pages through glibc iconv. glibc's CP932 differs from Windows' in a few places;
// Windows' conversion is the one scripts meet in the engine, so those places follow it.
#include "host/platform/narrow_codec.h"

#include "host/platform/cp932_extras.h"

#include <iconv.h>
#include <strings.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <memory>
#include <vector>

namespace host::platform {
namespace {

// One open conversion per direction, reopened when the code page changes.
class Converter {
 public:
  // On failure the handle is (iconv_t)-1, which ok() tests and the destructor leaves unclosed.
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // False on a character without a form in the target (or an invalid input sequence).
  bool convert(const char* input, std::size_t inputBytes, std::string& output, bool substituteInvalid) {
    // Resets the shift state, because a cached converter may keep state from an earlier call that
    // stopped part-way.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    // The buffer holds one chunk of output. When it fills, iconv stops with E2BIG and the loop
    // drains it and continues; for example, 10 input bytes give a 36-byte buffer.
    std::vector<char> buffer(inputBytes * 2 + 16);
    char* in = const_cast<char*>(input);
    std::size_t inLeft = inputBytes;
    while (inLeft > 0) {
      char* out = buffer.data();
      std::size_t outLeft = buffer.size();
      std::size_t done = iconv(handle_, &in, &inLeft, &out, &outLeft);
      // Keeps whatever iconv wrote, even on failure, because it converts up to the point where it
      // stopped.
      output.append(buffer.data(), buffer.size() - outLeft);
      if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      if (!substituteInvalid) return false;
      // Only narrow input is substituted: skip one byte, emit U+FFFD as UTF-16LE.
      output.append("\xFD\xFF", 2);
      ++in;
      --inLeft;
    }
    char* out = buffer.data();
    std::size_t outLeft = buffer.size();
    iconv(handle_, nullptr, nullptr, &out, &outLeft);  // shift back to the initial state
    output.append(buffer.data(), buffer.size() - outLeft);
    return true;
  }

 private:
  iconv_t handle_;
};

// Keeps two slots, decoding (to UTF-16LE) in slot 1 and encoding in slot 0. A slot is replaced
// only when its pair of names changes, so repeated calls with one code page reuse one iconv
// handle.
Converter& converter(const std::string& to, const std::string& from) {
  struct Cached {
    std::string to, from;
    std::unique_ptr<Converter> converter;
  };
  static Cached cache[2];
  Cached& slot = cache[to == "UTF-16LE" ? 1 : 0];
  if (!slot.converter || slot.to != to || slot.from != from) {
    slot.converter = std::make_unique<Converter>(to.c_str(), from.c_str());
    slot.to = to;
    slot.from = from;
  }
  return *slot.converter;
}

// The UTF-16 text is passed as raw bytes, and these bytes are little-endian only on such a
// machine.
static_assert(std::endian::native == std::endian::little, "UTF-16 units are handed to iconv as UTF-16LE");

bool isCp932(const std::string& codePage) { return strcasecmp(codePage.c_str(), "CP932") == 0; }

bool encodeRun(const std::string& codePage, std::u16string_view text, std::string& narrow) {
  if (text.empty()) return true;
  // Each UTF-16 unit is two bytes, so the byte count is text.size() * 2.
  return converter(codePage, "UTF-16LE")
      .convert(reinterpret_cast<const char*>(text.data()), text.size() * 2, narrow, false);
}

void decodeRun(const std::string& codePage, std::string_view bytes, std::string& wide) {
  if (!bytes.empty()) converter("UTF-16LE", codePage).convert(bytes.data(), bytes.size(), wide, true);
}

}  // namespace

// Opens a converter that is not cached; it is closed as soon as the check returns.
bool isKnownCodePage(const std::string& name) { return Converter(name.c_str(), "UTF-16LE").ok(); }

std::optional<std::string> encodeNarrow(const std::string& codePage, std::u16string_view text) {
  std::string narrow;
  // Only CP932 needs the split into runs; every other code page converts in one call.
  if (!isCp932(codePage)) {
    if (!encodeRun(codePage, text, narrow)) return std::nullopt;
    return narrow;
  }
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character from kCp932WithoutForm fails the whole text, even if iconv would substitute a
    // look-alike for it.
    if (std::find(std::begin(kCp932WithoutForm), std::end(kCp932WithoutForm), text[i]) != std::end(kCp932WithoutForm))
      return std::nullopt;
    const auto extra = std::find_if(std::begin(kCp932Extras), std::end(kCp932Extras),
                                    [&](const Cp932Extra& e) { return e.unit == text[i]; });
    // Ordinary characters stay in the current run. At a character from kCp932Extras, the run
    // before it goes through iconv and that character's byte from the table is appended directly.
    // For "a", extra, "b", the result is "a" converted, then the table byte, then "b" converted.
    if (extra == std::end(kCp932Extras)) continue;
    if (!encodeRun(codePage, text.substr(runStart, i - runStart), narrow)) return std::nullopt;
    narrow += static_cast<char>(extra->byte);
    runStart = i + 1;
  }
  if (!encodeRun(codePage, text.substr(runStart), narrow)) return std::nullopt;
  return narrow;
}

std::u16string decodeNarrow(const std::string& codePage, std::string_view bytes) {
  std::string wide;
  if (!isCp932(codePage)) {
    decodeRun(codePage, bytes, wide);
  } else {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      // Lead-byte pairs stay inside the run for iconv. Skipping the trail byte keeps a trail byte
      // equal to an extra's byte from being read as a single-byte character.
      if (isCp932LeadByte(byte)) {
        ++i;  // its trail byte may be 0x80 or 0xA0
        continue;
      }
      const auto extra = std::find_if(std::begin(kCp932Extras), std::end(kCp932Extras),
                                      [&](const Cp932Extra& e) { return e.byte == byte; });
      if (extra == std::end(kCp932Extras)) continue;
      decodeRun(codePage, bytes.substr(runStart, i - runStart), wide);
      // The unit is appended low byte first, matching the UTF-16LE that iconv writes into `wide`.
      wide += static_cast<char>(extra->unit & 0xFF);
      wide += static_cast<char>(extra->unit >> 8);
      runStart = i + 1;
    }
    decodeRun(codePage, bytes.substr(std::min(runStart, bytes.size())), wide);
  }
  // Rebuilds UTF-16 units from `wide`, two little-endian bytes per unit.
  std::u16string text(wide.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(wide[2 * i]) |
                                    (static_cast<unsigned char>(wide[2 * i + 1]) << 8));
  return text;
}

}  // namespace host::platform
