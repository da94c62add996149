// The host log: plain lines, and the "vornex: " lines that only the verbose option lets through.
#pragma once

#include "plugin/string_handle.h"

namespace vornex {

void addLog(const ttstr& line);

void setVerbose(bool verbose);
// "vornex: " + text, when verbose.
void verboseLog(const ttstr& text);

}  // namespace vornex
