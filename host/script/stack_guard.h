// Turns runaway recursion into a script error before the native stack runs out.
#pragma once

namespace host::script {

// Throws ScriptError("stack overflow ...") when less than a safe margin of this thread's stack
// is left. Cheap: one comparison after the first call on a thread.
void checkStackDepth();

}  // namespace host::script
