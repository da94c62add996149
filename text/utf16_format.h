// A printf for UTF-16 formats: literal text kept as is, conversions done by the C library.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace vornex {

// Formats like vswprintf would with a 16-bit wchar_t: numeric conversions follow C printf
// exactly, "%ls" reads const char16_t*, "%s" const char* (UTF-8), "%c" one char16_t (passed as
// int). Stops at `maxUnits` units without splitting a surrogate pair. A malformed conversion is
// copied out literally.
std::u16string formatUtf16(const char16_t* format, std::va_list args, std::size_t maxUnits);

// The longest text the host's own formatter produces; longer output is cut there.
inline constexpr std::size_t kMaxFormattedUnits = 8191;

// formatUtf16 with the arguments in place, cut at kMaxFormattedUnits.
std::u16string formatText(const char16_t* format, ...);

}  // namespace vornex
