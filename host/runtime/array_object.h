// Array instances: a vector of values with indexed access (negative indices count from the
// end), plus whatever named members scripts add.
#pragma once

#include <vector>

#include "host/runtime/class_object.h"

namespace host {

class ArrayObject : public InstanceObject {
 public:
  // A new empty Array (one reference for the caller).
  static ArrayObject* create();

  std::vector<tTJSVariant>& elements() { return elements_; }
  const std::vector<tTJSVariant>& elements() const { return elements_; }
  tjs_int count() const { return static_cast<tjs_int>(elements_.size()); }
  void add(const tTJSVariant& value) { elements_.push_back(value); }
  // The stored element at num (negative from the end); null when out of range.
  const tTJSVariant* storedElement(tjs_int num) const {
    const std::ptrdiff_t index = position(num);
    return index < 0 ? nullptr : &elements_[static_cast<std::size_t>(index)];
  }

  // Reads past the end give void, or TJS_E_MEMBERNOTFOUND under TJS_MEMBERMUSTEXIST.
  tjs_error readIndexed(tjs_uint32 flag, tjs_int num, tTJSVariant* result, iTJSDispatch2* objthis) override;
  // Writes past the end grow the array.
  tjs_error writeIndexed(tjs_uint32 flag, tjs_int num, const tTJSVariant* param, iTJSDispatch2* objthis) override;
  tjs_error removeMemberByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) override;
  tjs_error invokeMemberByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                              iTJSDispatch2* objthis) override;
  tjs_error applyOperationByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, const tTJSVariant* param,
                                iTJSDispatch2* objthis) override;
  // With no name: the element count.
  tjs_error getCount(tjs_int* result, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2* objthis) override;

 protected:
  friend class ArrayClass;
  explicit ArrayObject(ClassObject* classObject) : InstanceObject(classObject) {}
  void onInvalidate() override;

 private:
  // Index into elements_ for num (negative from the end); -1 when out of range.
  std::ptrdiff_t position(tjs_int num) const {
    const std::ptrdiff_t index = num < 0 ? static_cast<std::ptrdiff_t>(elements_.size()) + num : num;
    return index >= 0 && index < static_cast<std::ptrdiff_t>(elements_.size()) ? index : -1;
  }
  std::vector<tTJSVariant> elements_;
};

// The array behind `object`, or null when it is not one of ours.
ArrayObject* asArray(iTJSDispatch2* object);

}  // namespace host
