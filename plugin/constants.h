// The six script constants: octet conversion modes and member flag bits.
#pragma once

#include "plugin/string_handle.h"

namespace vornex {

// "global.tpdmLocale = 0;\n" ... one line per constant, run at link.
ttstr constantsDefinitionText();
// "delete global.tpdmLocale;\n" ... run at unlink.
ttstr constantsDeletionText();

}  // namespace vornex
