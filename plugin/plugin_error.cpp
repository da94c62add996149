// raisePluginError / raiseFormatted: format through the host, throw through the host.
#include "plugin/plugin_error.h"

#include "plugin/host_imports.h"

namespace vornex {

void raisePluginError(const ttstr& message, const ttstr& functionName) {
  ttstr text;
  // For example, function "foo" and message "bad" give "TVP Plugin: foo: bad".
  imports::formatMessage(&text, u"TVP Plugin: %1: %2", &functionName, &message);
  // The host throws here, so this function never returns, as its noreturn declaration requires.
  imports::throwExceptionMessage(text.c_str());
}

void raiseFormatted(const tjs_char* format, const ttstr& functionName, const ttstr& p1) {
  ttstr message;
  imports::formatMessage(&message, format, &p1);
  raisePluginError(message, functionName);
}

void raiseFormatted(const tjs_char* format, const ttstr& functionName, const ttstr& p1, const ttstr& p2) {
  ttstr message;
  imports::formatMessage(&message, format, &p1, &p2);
  raisePluginError(message, functionName);
}

}  // namespace vornex
