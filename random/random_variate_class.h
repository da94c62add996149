// The script class RandomVariate: variates of several distributions from a script's uniform source.
#pragma once

#include "abi/dispatch.h"

namespace vornex {

// The class object, with one reference for the caller.
iTJSDispatch2* createRandomVariateClass();

}  // namespace vornex
