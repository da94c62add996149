// printf-style formatting into a host string (UTF-16 output whatever the platform's wchar_t).
#pragma once

#include "plugin/tjs_string.h"

namespace vornex {

// C printf rules; "%ls" takes UTF-16 text (const tjs_char*), "%s" narrow UTF-8 text, "%c" a
// UTF-16 unit. Output beyond 8191 units is cut off.
void formatText(ttstr& result, const tjs_char* format, ...);

}  // namespace vornex
