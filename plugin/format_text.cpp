// formatText: formatUtf16 into a host string, at most 8191 units.
#include "plugin/format_text.h"

#include <cstdarg>

#include "plugin/utf16_format.h"

namespace vornex {

void formatText(ttstr& result, const tjs_char* format, ...) {
  constexpr std::size_t kMaxUnits = 8191;
  std::va_list args;
  va_start(args, format);
  std::u16string text;
  try {
    text = formatUtf16(format, args, kMaxUnits);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  result = ttstr(std::u16string_view(text));
}

}  // namespace vornex
