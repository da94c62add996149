// The one error path of every script function: "TVP Plugin: <function>: <message>" as a host exception.
#pragma once

#include "plugin/string_handle.h"

namespace vornex {

[[noreturn]] void raisePluginError(const ttstr& message, const ttstr& functionName);

// Fills "%1" (and "%2") of `format` through the host's message formatter, then raisePluginError.
[[noreturn]] void raiseFormatted(const tjs_char* format, const ttstr& functionName, const ttstr& p1);
[[noreturn]] void raiseFormatted(const tjs_char* format, const ttstr& functionName, const ttstr& p1, const ttstr& p2);

}  // namespace vornex
