// Callable objects: the FunctionObject base (instanceof "Function") and NativeFunction, which
// wraps a C++ callable for built-in methods.
#pragma once

#include <functional>

#include "host/runtime/host_object.h"

namespace host {

class FunctionObject : public HostObject {
 public:
  // With no name the object itself is called with `objthis` as `this`.
  tjs_error invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                         tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;
  bool instanceOf(std::u16string_view className) const override;
  std::vector<tTJSString> classNames() const override;

  // `result` may be null when the caller wants no value.
  virtual tjs_error call(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) = 0;
};

// Same shape as the plug-in's method callbacks.
using NativeCallback =
    std::function<tjs_error(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis)>;

class NativeFunction : public FunctionObject {
 public:
  // One reference for the caller.
  static NativeFunction* create(NativeCallback callback);
  tjs_error call(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;

 private:
  explicit NativeFunction(NativeCallback callback) : callback_(std::move(callback)) {}
  NativeCallback callback_;
};

// Calls `function` (its own context if it has one, else `objthis`) with the given arguments.
tjs_error callClosure(const tTJSVariantClosure& function, tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                      iTJSDispatch2* objthis = nullptr);

}  // namespace host
