// The script file an application may have run right after the plug-in links.
#pragma once

#include "plugin/string_handle.h"

namespace vornex {

// Runs <application path><scriptName> when it exists. Never throws: a failure is logged
// ("Hook script: Abort.", verbose only) and swallowed.
void runHookScript(const ttstr& scriptName);

}  // namespace vornex
