// The built-in class objects (Array, Dictionary, RegExp, Date, Math, Exception, Debug) and
// shortcuts for making their instances.
#pragma once

#include "host/runtime/array_object.h"
#include "host/runtime/dictionary_object.h"

namespace host {

// Made on first use and kept until releaseBuiltinClasses; no new reference.
ClassObject* arrayClass();
ClassObject* dictionaryClass();
ClassObject* regExpClass();
ClassObject* dateClass();
ClassObject* mathClass();
ClassObject* exceptionClass();
ClassObject* debugClass();

// Stores every built-in class object in `global` under its name.
void registerBuiltinClasses(iTJSDispatch2* global);
// Drops the host's own references (at teardown, before counting leaks).
void releaseBuiltinClasses();

// A new Exception whose `message` is `message` (one reference for the caller).
InstanceObject* newException(const tTJSString& message);

}  // namespace host
