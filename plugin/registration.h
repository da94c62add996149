// Storing the member table's objects in the host's global objects, and taking them out again.
#pragma once

#include "abi/dispatch.h"
#include "plugin/variant_handle.h"

namespace vornex {

// Creates each row's object and stores it on its parent, in table order. `holder` is the variant
// that carries each object to the host; it keeps the last one until the caller clears it.
void registerMembers(iTJSDispatch2* global, tTJSVariant& holder);

// Removes every row in reverse order; rows whose parent object is null are skipped.
void removeMembers(iTJSDispatch2* global);

}  // namespace vornex
