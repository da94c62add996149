// Entry points of the tree-walking evaluator.
#pragma once

#include "host/script/ast.h"

namespace host::script {

class ScriptFunction;

// Runs one call of `function`. `self` is `this` (null means the global object); the return
// value goes to `result` when given.
void runFunction(const FunctionInfo& function, ScriptFunction* callee, iTJSDispatch2* self, tjs_int numparams,
                 tTJSVariant** param, tTJSVariant* result);

// Runs a script body with `self` as `this`; the value of the last expression statement it
// evaluated goes to `completion` when given.
void runScriptBody(const FunctionInfo& body, iTJSDispatch2* self, tTJSVariant* completion);

}  // namespace host::script
