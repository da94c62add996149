// The global members the interpreter adds: print(...), Plugins.link / Plugins.unlink,
// System.getArgument and Scripts.exec / eval / execStorage.
#pragma once

#include "abi/dispatch.h"

namespace host::script {

void registerGlobalFunctions(iTJSDispatch2* global);

}  // namespace host::script
