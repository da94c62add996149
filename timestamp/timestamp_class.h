// The Timestamp class object the plug-in registers in the global object.
#pragma once

#include "abi/dispatch.h"

namespace vornex {

// A new class object holding one reference for the caller.
iTJSDispatch2* createTimestampClass();

}  // namespace vornex
