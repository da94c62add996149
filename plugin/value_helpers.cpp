// Value kinds, instance tests and script-array operations through the host.
//
// Nothing here keeps a script value beyond the call: a value cached across calls would keep the
// script's objects (and the plug-in's own members) alive and block V2Unlink.
#include "plugin/value_helpers.h"

#include <iterator>

#include "plugin/call_target.h"
#include "plugin/host_imports.h"
#include "plugin/plugin_error.h"
#include "plugin/prepared_strings.h"

namespace vornex {
namespace {

// An array method call: array.<method>(params...) acting on the array itself.
void invokeArrayMethod(iTJSDispatch2* array, const tjs_char* method, tjs_int numparams, tTJSVariant** params,
                       const tjs_char* failedName, const tjs_char* functionName) {
  // The hint starts at 0 for the host to use, and the method's result is discarded so that only hr
  // decides failure. Passing array as the call's own this makes the method act on the array.
  tjs_uint32 hint = 0;
  tTJSVariant result;
  const tjs_error hr = array->invokeMember(0, method, &hint, &result, numparams, params, array);
  // failedName names the method in the message, for example "Array.add", and functionName names
  // the script function that was called.
  if (TJS_FAILED(hr)) raiseFormatted(message::kFunctionFailed, functionName, failedName);
}

}  // namespace

VariantKind classifyVariant(const tTJSVariant* value) {
  // A null pointer counts as Undefined, which keeps it apart from a variant holding a null object,
  // which counts as Null.
  if (!value) return VariantKind::Undefined;
  switch (value->Type()) {
    case tvtVoid: return VariantKind::Void;
    case tvtString: return VariantKind::String;
    case tvtOctet: return VariantKind::Octet;
    case tvtInteger: return VariantKind::Integer;
    case tvtReal: return VariantKind::Real;
    // Only the object type goes on to the class tests; any type tag not listed counts as
    // Undefined.
    case tvtObject: break;
    default: return VariantKind::Undefined;
  }
  if (!value->AsObjectNoAddRef()) return VariantKind::Null;
  static constexpr struct {
    const tjs_char* className;
    VariantKind kind;
  } kTests[] = {
      {u"Array", VariantKind::Array},       {u"Dictionary", VariantKind::Dictionary},
      {u"Function", VariantKind::Function}, {u"Property", VariantKind::Property},
      {u"Class", VariantKind::Class},
  };
  // The tests run in table order and the first match wins, so an object that passes several tests
  // gets the earliest kind listed. An object that matches none counts as Object.
  for (const auto& test : kTests) {
    if (isInstanceOf(*value, test.className)) return test.kind;
  }
  return VariantKind::Object;
}

namespace {
constexpr const tjs_char* kVariantKindNames[] = {
    u"void",  u"null",     u"Integer",  u"Real",  u"String",     u"Octet",     u"Object",
    u"Class", u"Function", u"Property", u"Array", u"Dictionary", u"undefined",
};
PreparedStrings variantKindNames;
}  // namespace

const tjs_char* variantKindName(VariantKind kind) {
  const auto code = static_cast<tjs_int>(kind);
  // Codes index the name table in the enum's order, so code 10 gives "Array"; any code outside
  // 0..12 gives "undefined".
  if (code < 0 || code >= static_cast<tjs_int>(std::size(kVariantKindNames))) return u"undefined";
  return kVariantKindNames[code];
}

void assignVariantKindName(tTJSVariant& target, VariantKind kind) {
  // When no prepared string is found, the name is made from its literal into a new host string on
  // this call.
  if (const ttstr* prepared = variantKindNames.find(static_cast<std::size_t>(kind)))
    target = *prepared;
  else
    target = variantKindName(kind);
}

void prepareVariantKindNames() {
  variantKindNames.make(std::size(kVariantKindNames),
                        [](std::size_t i) { return std::u16string(kVariantKindNames[i]); });
}
void releaseVariantKindNames() { variantKindNames.release(); }

bool isInstanceOf(const tTJSVariantClosure& object, const tjs_char* className) {
  if (!object.Object) imports::throwNullAccess();
  tjs_uint32 hint = 0;
  // A null member name asks about the object itself. Only TJS_S_TRUE counts as a match, so a false
  // answer or an error result both give false.
  return object.Object->testInstanceOf(0, nullptr, &hint, className, closureThis(object)) == TJS_S_TRUE;
}

bool isInstanceOf(const tTJSVariant& value, const tjs_char* className) {
  // Per the variant header, a value that holds no object raises a host error before the test runs.
  return isInstanceOf(value.AsObjectClosureNoAddRef(), className);
}

void newArray(tTJSVariant& result) {
  // The array is made by evaluating a script expression, whose value the host writes into result.
  const ttstr expression(u"new Array();");
  imports::executeExpression(&expression, &result);
}

tjs_int arrayCount(iTJSDispatch2* array, const tjs_char* functionName) {
  bool failed = false;
  tjs_int count = 0;
  try {
    count = imports::getArrayElementCount(array);
  } catch (...) {
    failed = true;
  }
  // Raised outside the handler so the host's exception is gone before ours is thrown.
  if (failed) raiseFormatted(message::kPropertyReadFailed, functionName, u"Array", u"count");
  return count;
}

tTJSVariant arrayGet(iTJSDispatch2* array, tjs_int index, const tjs_char* functionName, bool ignoreProperty) {
  // TJS_MEMBERMUSTEXIST makes a missing index fail instead of reading void. With ignoreProperty,
  // TJS_IGNOREPROP reads a property element as the property object itself.
  const tjs_uint32 flag = ignoreProperty ? (TJS_MEMBERMUSTEXIST | TJS_IGNOREPROP) : TJS_MEMBERMUSTEXIST;
  tTJSVariant element;
  if (TJS_FAILED(array->readIndexed(flag, index, &element, array))) {
    // The index appears in the message as decimal text through ttstr's tjs_int constructor.
    raiseFormatted(message::kPropertyReadFailed, functionName, u"Array", ttstr(index));
  }
  return element;
}

void arrayAdd(iTJSDispatch2* array, const tTJSVariant& value, const tjs_char* functionName) {
  // The call interface takes non-const parameter pointers, hence the const_cast on the caller's
  // value.
  tTJSVariant* params[] = {const_cast<tTJSVariant*>(&value)};
  invokeArrayMethod(array, u"add", 1, params, u"Array.add", functionName);
}

void arrayAssign(iTJSDispatch2* array, iTJSDispatch2* source, const tjs_char* functionName) {
  // The source is wrapped as an object variant with a null context, so it can be passed as the
  // single parameter of assign.
  tTJSVariant sourceValue(source, nullptr);
  tTJSVariant* params[] = {&sourceValue};
  invokeArrayMethod(array, u"assign", 1, params, u"Array.assign", functionName);
}

void arrayErase(iTJSDispatch2* array, tjs_int index, const tjs_char* functionName) {
  // The index is passed as an integer variant widened to tTVInteger.
  tTJSVariant indexValue(static_cast<tTVInteger>(index));
  tTJSVariant* params[] = {&indexValue};
  invokeArrayMethod(array, u"erase", 1, params, u"Array.erase", functionName);
}

void arrayClear(iTJSDispatch2* array, const tjs_char* functionName) {
  // clear takes no parameters, so the count is 0 and the list is null.
  invokeArrayMethod(array, u"clear", 0, nullptr, u"Array.clear", functionName);
}

tjs_error collectClassInstanceInfo(const tTJSVariant* object, const tTJSVariant* array, const tjs_char* functionName) {
  // A null value pointer returns TJS_S_OK without touching array. Otherwise array must hold an
  // object, because AsObjectNoAddRef raises for any other type.
  if (!object) return TJS_S_OK;
  iTJSDispatch2* target = object->AsObjectNoAddRef();
  iTJSDispatch2* names = array->AsObjectNoAddRef();
  // The null object has no class to describe; report it like any other failure of the call.
  if (!target) raiseFormatted(message::kNativeFunctionFailed, functionName, u"ClassInstanceInfo");
  tTJSVariant name;
  // The index has no bound; the loop ends only by returning at TJS_E_FAIL or by raising. An object
  // with two names has indexes 0 and 1 appended, and index 2 answers TJS_E_FAIL, which is
  // returned.
  for (tjs_uint index = 0;; ++index) {
    tjs_error hr = TJS_S_OK;
    bool threw = false;
    try {
      // The same `name` is reused on every pass, and each successful call writes it before
      // arrayAdd copies it into the array.
      hr = target->ClassInstanceInfo(TJS_CII_GET, index, &name);
    } catch (...) {
      threw = true;
    }
    // TJS_E_FAIL from a call that did not throw marks the end of the names, not an error.
    if (hr == TJS_E_FAIL && !threw) return hr;
    // A throw or any other failure is raised here, outside the handler, so the host's exception
    // has ended before this one starts.
    if (threw || TJS_FAILED(hr)) raiseFormatted(message::kNativeFunctionFailed, functionName, u"ClassInstanceInfo");
    arrayAdd(names, name, functionName);
  }
}

}  // namespace vornex
