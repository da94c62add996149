// Constructors of the built-in class objects, used by the registry in builtin_classes.cpp.
#pragma once

#include "host/runtime/class_object.h"

namespace host {

// Each returns a new class object holding one reference for the caller.
ClassObject* makeArrayClass();
ClassObject* makeDictionaryClass();
ClassObject* makeRegExpClass();
ClassObject* makeDateClass();
ClassObject* makeMathClass();
ClassObject* makeExceptionClass();
ClassObject* makeDebugClass();

}  // namespace host
