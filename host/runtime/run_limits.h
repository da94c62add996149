// Bounds a harness may put on untrusted scripts (fuzzing). Unset, each check is one load and a
// branch; the limits throw ScriptError, so a runaway script ends as an ordinary script error.
#pragma once

#include <cstddef>

#include "host/runtime/script_error.h"

namespace host {

// Run by the interpreter at every loop iteration and function call; may throw ScriptError.
using StepHook = void (*)();
inline StepHook stepHook = nullptr;

inline void countStep() {
  if (stepHook) stepHook();
}

// Largest element count an array may grow to in one step; 0 means no limit beyond memory.
inline std::size_t arrayElementLimit = 0;

inline void checkArrayGrowth(std::size_t count) {
  if (arrayElementLimit != 0 && count > arrayElementLimit)
    throwError(tTJSString(u"out of memory: the array would grow beyond the run's limit"));
}

}  // namespace host
