// Stack-depth check against the thread's real stack bounds, so the limit
// holds whatever the frame sizes are (sanitizer builds have much larger ones).
#include "host/script/stack_guard.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "host/platform/process.h"
#include "host/runtime/script_error.h"

namespace host::script {
namespace {

// Lowest address this thread may recurse down to; 0 when the bounds are unknown.
std::uintptr_t computeStackFloor() {
  const std::optional<platform::StackBounds> stack = platform::currentThreadStack();
  if (!stack) return 0;
  const std::size_t size = stack->size;
  // Keep a quarter (at least 256 KiB) for the native code between two checks and for unwinding.
  const std::size_t margin = std::max<std::size_t>(size / 4, 256 * 1024);
  return stack->low + std::min(margin, size);
}

}  // namespace

void checkStackDepthSlowly() {
  // 1 stands for "unknown bounds": no check.
  if (stackFloor == 0) stackFloor = std::max<std::uintptr_t>(computeStackFloor(), 1);
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (here < stackFloor) throwError(tTJSString(u"stack overflow: the script recurses too deeply"));
}

}  // namespace host::script
