// Reading the arguments of built-in methods.
#pragma once

#include <functional>

#include "host/runtime/function_object.h"

namespace host {

class NativeArguments {
 public:
  NativeArguments(tjs_int count, tTJSVariant** params) : count_(count < 0 ? 0 : count), params_(params) {}

  tjs_int count() const { return count_; }
  // Void when the argument is missing.
  const tTJSVariant& operator[](tjs_int index) const {
    static const tTJSVariant kVoid;
    return index >= 0 && index < count_ && params_ && params_[index] ? *params_[index] : kVoid;
  }
  // Passed and not void.
  bool given(tjs_int index) const { return !(*this)[index].IsVoid(); }

 private:
  tjs_int count_;
  tTJSVariant** params_;
};

inline void setResult(tTJSVariant* result, const tTJSVariant& value) {
  if (result) *result = value;
}

// A built-in method that needs `this` to be a `Self` (an instance with native storage); any
// other `this` answers TJS_E_NATIVECLASSCRASH.
template <typename Self>
NativeCallback onInstance(std::function<void(Self& self, const NativeArguments& args, tTJSVariant* result)> method) {
  return [method = std::move(method)](tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                                      iTJSDispatch2* objthis) -> tjs_error {
    Self* self = dynamic_cast<Self*>(asHostObject(objthis));
    if (!self) return TJS_E_NATIVECLASSCRASH;
    ObjectRef<HostObject> keepAlive = ObjectRef<HostObject>::share(self);
    method(*self, NativeArguments(numparams, param), result);
    return TJS_S_OK;
  };
}

}  // namespace host
