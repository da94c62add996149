// The host log: plain lines, and the "vornex: " lines that only the verbose option lets through.
#pragma once

#include "plugin/string_handle.h"

namespace vornex {

void addLog(const ttstr& line);
// `format` with "%1" and "%2" filled by the host's message formatter.
void addLogFormatted(const tjs_char* format, const ttstr& p1, const ttstr& p2);

void setVerbose(bool verbose);
// "vornex: " + text, when verbose.
void verboseLog(const ttstr& text);

}  // namespace vornex
