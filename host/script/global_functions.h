// The global members the interpreter adds: print(...), Plugins.link / Plugins.unlink and
// System.getArgument.
#pragma once

#include "abi/dispatch.h"

namespace host::script {

void registerGlobalFunctions(iTJSDispatch2* global);

}  // namespace host::script
