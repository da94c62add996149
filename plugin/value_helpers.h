// Operations on script values shared by the script functions: kinds, instance tests, script arrays.
#pragma once

#include "abi/dispatch.h"
#include "plugin/messages.h"
#include "plugin/variant_handle.h"

namespace vornex {

// The codes are fixed: scripts see them through getVariantType's names.
enum class VariantKind : tjs_int {
  Void = 0,
  Null = 1,
  Integer = 2,
  Real = 3,
  String = 4,
  Octet = 5,
  Object = 6,
  Class = 7,
  Function = 8,
  Property = 9,
  Array = 10,
  Dictionary = 11,
  Undefined = 12,
};

// A null pointer is Undefined; objects are tested as Array, Dictionary, Function, Property, Class.
VariantKind classifyVariant(const tTJSVariant* value);
const tjs_char* variantKindName(VariantKind kind);
// Stores the name in `target`: getVariantType hands one out on every call, so the names are host
// strings made once per link.
void assignVariantKindName(tTJSVariant& target, VariantKind kind);
void prepareVariantKindNames();
void releaseVariantKindNames();

// The host's instance-of test; a null object raises the host's null-access error.
bool isInstanceOf(const tTJSVariantClosure& object, const tjs_char* className);
bool isInstanceOf(const tTJSVariant& value, const tjs_char* className);

// Script arrays, always through the array's own methods. Failures raise under `functionName`.
void newArray(tTJSVariant& result);
tjs_int arrayCount(iTJSDispatch2* array, const tjs_char* functionName = message::kAnonymousFunc);
tTJSVariant arrayGet(iTJSDispatch2* array, tjs_int index, const tjs_char* functionName = message::kAnonymousFunc,
                     bool ignoreProperty = false);
void arrayAdd(iTJSDispatch2* array, const tTJSVariant& value, const tjs_char* functionName = message::kAnonymousFunc);
void arrayAssign(iTJSDispatch2* array, iTJSDispatch2* source, const tjs_char* functionName = message::kAnonymousFunc);
void arrayErase(iTJSDispatch2* array, tjs_int index, const tjs_char* functionName = message::kAnonymousFunc);
void arrayClear(iTJSDispatch2* array, const tjs_char* functionName = message::kAnonymousFunc);

// Appends the object's class-instance names (index 0, 1, ...) to the array; returns the host's
// last answer (TJS_E_FAIL after the last name), or TJS_S_OK for a null value pointer.
tjs_error collectClassInstanceInfo(const tTJSVariant* object, const tTJSVariant* array,
                                   const tjs_char* functionName = message::kAnonymousFunc);

}  // namespace vornex
