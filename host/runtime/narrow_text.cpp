// The host's narrow code page, converted through the platform's codec.
#include "host/runtime/narrow_text.h"

#include "host/platform/narrow_codec.h"
#include "host/runtime/script_error.h"

namespace host {
namespace {

// A function-local static gives the code page one process-wide value, set to the default on first
// use.
std::string& currentCodePage() {
  static std::string name = kDefaultNarrowCodePage;
  return name;
}

}  // namespace

void setNarrowCodePage(const std::string& name) {
  // The name is checked before it is stored, so an unknown name raises a script error and leaves
  // the current code page unchanged.
  if (!platform::isKnownCodePage(name)) throwError(tTJSString::fromUtf8("unknown narrow code page: " + name));
  currentCodePage() = name;
}

const std::string& narrowCodePage() { return currentCodePage(); }

std::optional<std::string> toNarrow(std::u16string_view text) {
  // Empty text returns at once without the codec, so it never converts to a failure.
  if (text.empty()) return std::string();
  return platform::encodeNarrow(currentCodePage(), text);
}

std::u16string fromNarrow(std::string_view narrow) {
  if (narrow.empty()) return std::u16string();
  return platform::decodeNarrow(currentCodePage(), narrow);
}

}  // namespace host
