// Array instances: element storage and indexed access.
#include "host/runtime/array_object.h"

#include "host/runtime/builtin_classes.h"
#include "host/runtime/run_limits.h"
#include "host/runtime/variant_operations.h"

namespace host {

ArrayObject* ArrayObject::create() { return new ArrayObject(arrayClass()); }

// Out-of-range reads yield void, or TJS_E_MEMBERNOTFOUND when the flag demands an existing member.
// A non-object value is copied straight into result. An object value goes through readStoredValue
// with objthis, or this when objthis is null.
tjs_error ArrayObject::readIndexed(tjs_uint32 flag, tjs_int num, tTJSVariant* result, iTJSDispatch2* objthis) {
  if (!isValid()) return TJS_E_INVALIDOBJECT;
  // With 3 elements, -1 resolves to 2 and -4 to -1, which counts as out of range.
  std::ptrdiff_t index = position(num);
  if (index < 0) {
    if (flag & TJS_MEMBERMUSTEXIST) return TJS_E_MEMBERNOTFOUND;
    if (result) result->Clear();
    return TJS_S_OK;
  }
  const tTJSVariant& stored = elements_[static_cast<std::size_t>(index)];
  if (stored.Type() != tvtObject) {
    if (result) *result = stored;  // copied before the old result is released
    return TJS_S_OK;
  }
  tTJSVariant element = stored;  // a getter may change the array
  return readStoredValue(element, flag, result, objthis ? objthis : this);
}

tjs_error ArrayObject::writeIndexed(tjs_uint32, tjs_int num, const tTJSVariant* param, iTJSDispatch2*) {
  if (!isValid()) return TJS_E_INVALIDOBJECT;
  if (!param) return TJS_E_INVALIDPARAM;
  // Only the lower end is checked: on 3 elements, writing index 5 passes checkArrayGrowth(6) and
  // resizes to 6, leaving 3 and 4 void. An index still negative after counting from the end is
  // invalid.
  std::ptrdiff_t index = num < 0 ? static_cast<std::ptrdiff_t>(elements_.size()) + num : num;
  if (index < 0) return TJS_E_INVALIDPARAM;
  tTJSVariant value = *param;  // param may be one of the elements moved by a resize
  if (static_cast<std::size_t>(index) >= elements_.size()) {
    checkArrayGrowth(static_cast<std::size_t>(index) + 1);
    elements_.resize(static_cast<std::size_t>(index) + 1);
  }
  elements_[static_cast<std::size_t>(index)] = std::move(value);
  return TJS_S_OK;
}

tjs_error ArrayObject::removeMemberByNum(tjs_uint32, tjs_int num, iTJSDispatch2*) {
  if (!isValid()) return TJS_E_INVALIDOBJECT;
  std::ptrdiff_t index = position(num);
  if (index < 0) return TJS_E_MEMBERNOTFOUND;
  // The element stays alive in doomed until the vector has been erased.
  tTJSVariant doomed = std::move(elements_[static_cast<std::size_t>(index)]);
  elements_.erase(elements_.begin() + index);
  return TJS_S_OK;
}

tjs_error ArrayObject::invokeMemberByNum(tjs_uint32, tjs_int num, tTJSVariant* result, tjs_int numparams,
                                         tTJSVariant** param, iTJSDispatch2* objthis) {
  if (!isValid()) return TJS_E_INVALIDOBJECT;
  std::ptrdiff_t index = position(num);
  if (index < 0) return TJS_E_MEMBERNOTFOUND;
  // A copy keeps the function alive even if the call removes it from the array; a non-object or
  // null element gives TJS_E_INVALIDTYPE.
  tTJSVariant element = elements_[static_cast<std::size_t>(index)];
  if (element.Type() != tvtObject || !element.AsObjectNoAddRef()) return TJS_E_INVALIDTYPE;
  return callClosure(element.AsObjectClosureNoAddRef(), result, numparams, param, objthis ? objthis : this);
}

// Read, operate, write back: op must be in 1 ... TJS_OP_DEC, and only increment and decrement may
// omit param. A read past the end gives void, so the write-back grows the array; result receives
// the new value.
tjs_error ArrayObject::applyOperationByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, const tTJSVariant* param,
                                           iTJSDispatch2* objthis) {
  tjs_uint32 op = flag & TJS_OP_MASK;
  if (op == 0 || op > TJS_OP_DEC || (!param && op != TJS_OP_INC && op != TJS_OP_DEC)) return TJS_E_INVALIDPARAM;
  tTJSVariant value;
  tjs_error hr = readIndexed(0, num, &value, objthis);
  if (hr < 0) return hr;
  doVariantOperation(op, value, param);
  hr = writeIndexed(0, num, &value, objthis);
  if (hr < 0) return hr;
  if (result) *result = value;
  return TJS_S_OK;
}

tjs_error ArrayObject::getCount(tjs_int* result, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2* objthis) {
  // A named member is counted by the base class; with no name the answer is the element count.
  if (membername) return HostObject::getCount(result, membername, hint, objthis);
  if (!result) return TJS_E_INVALIDPARAM;
  *result = count();
  return TJS_S_OK;
}

void ArrayObject::onInvalidate() {
  // The base class is invalidated first; the elements are then swapped out and released when this
  // call ends.
  InstanceObject::onInvalidate();
  std::vector<tTJSVariant> doomed;
  doomed.swap(elements_);
}

// Null for any object that is not an ArrayObject.
ArrayObject* asArray(iTJSDispatch2* object) { return dynamic_cast<ArrayObject*>(asHostObject(object)); }

}  // namespace host
