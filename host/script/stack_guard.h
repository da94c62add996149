// Turns runaway recursion into a script error before the native stack runs out.
#pragma once

#include <cstdint>

namespace host::script {

// Lowest address this thread's script code may recurse down to; 0 until the first check on the
// thread computes it (zero-initialised, so reading it needs no initialisation guard).
inline thread_local constinit std::uintptr_t stackFloor = 0;

// Computes the floor on the thread's first check; throws when below it.
void checkStackDepthSlowly();

// Throws ScriptError("stack overflow ...") when less than a safe margin of this thread's stack
// is left. Inline and cheap: it runs for every call and every non-leaf expression.
inline void checkStackDepth() {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (here < stackFloor || stackFloor == 0) [[unlikely]]
    checkStackDepthSlowly();
}

}  // namespace host::script
