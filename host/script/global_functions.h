// The global members the interpreter adds: print(...) and Plugins.link / Plugins.unlink.
#pragma once

#include "abi/dispatch.h"

namespace host::script {

void registerGlobalFunctions(iTJSDispatch2* global);

}  // namespace host::script
