// Conversion between UTF-16 and the host's narrow code page through glibc iconv.
#include "host/runtime/narrow_text.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <memory>
#include <vector>

#include "host/runtime/script_error.h"

namespace host {
namespace {

// One open conversion per direction, reopened when the code page changes.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // False on a character without a form in the target (or an invalid input sequence).
  bool convert(const char* input, std::size_t inputBytes, std::string& output, bool substituteInvalid) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> buffer(inputBytes * 2 + 16);
    char* in = const_cast<char*>(input);
    std::size_t inLeft = inputBytes;
    while (inLeft > 0) {
      char* out = buffer.data();
      std::size_t outLeft = buffer.size();
      std::size_t done = iconv(handle_, &in, &inLeft, &out, &outLeft);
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

std::string& currentCodePage() {
  static std::string name = kDefaultNarrowCodePage;
  return name;
}

Converter& toNarrowConverter() {
  static std::string openedFor;
  static std::unique_ptr<Converter> converter;
  if (!converter || openedFor != currentCodePage()) {
    converter = std::make_unique<Converter>(currentCodePage().c_str(), "UTF-16LE");
    openedFor = currentCodePage();
  }
  return *converter;
}

Converter& fromNarrowConverter() {
  static std::string openedFor;
  static std::unique_ptr<Converter> converter;
  if (!converter || openedFor != currentCodePage()) {
    converter = std::make_unique<Converter>("UTF-16LE", currentCodePage().c_str());
    openedFor = currentCodePage();
  }
  return *converter;
}

}  // namespace

void setNarrowCodePage(const std::string& name) {
  Converter probe(name.c_str(), "UTF-16LE");
  if (!probe.ok()) throwError(tTJSString::fromUtf8("unknown narrow code page: " + name));
  currentCodePage() = name;
}

const std::string& narrowCodePage() { return currentCodePage(); }

std::optional<std::string> toNarrow(std::u16string_view text) {
  std::string narrow;
  if (text.empty()) return narrow;
  static_assert(std::endian::native == std::endian::little, "UTF-16 units are handed to iconv as UTF-16LE");
  if (!toNarrowConverter().convert(reinterpret_cast<const char*>(text.data()), text.size() * 2, narrow, false))
    return std::nullopt;
  return narrow;
}

std::u16string fromNarrow(std::string_view narrow) {
  std::string wide;
  if (!narrow.empty()) fromNarrowConverter().convert(narrow.data(), narrow.size(), wide, true);
  std::u16string text(wide.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(wide[2 * i]) |
                                    (static_cast<unsigned char>(wide[2 * i + 1]) << 8));
  return text;
}

}  // namespace host
