// Which object a call acts on: the method's own `this`, or the one a closure carries.
#pragma once

#include "abi/dispatch.h"
#include "plugin/host_imports.h"

namespace vornex {

// The object a method was called on. A call without one (a detached function) gets the host's
// null-access error instead of a null dereference.
inline iTJSDispatch2* requireThis(iTJSDispatch2* objthis) {
  if (!objthis) imports::throwNullAccess();
  return objthis;
}

// The `this` a closure's function runs with: its context, else the function object itself.
inline iTJSDispatch2* closureThis(const tTJSVariantClosure& closure) {
  return closure.ObjThis ? closure.ObjThis : closure.Object;
}

}  // namespace vornex
