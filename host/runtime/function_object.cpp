// Callable objects.
#include "host/runtime/function_object.h"

#include "host/runtime/script_error.h"

namespace host {

tjs_error FunctionObject::invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                       tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                                       iTJSDispatch2* objthis) {
  // A named call goes to HostObject's member lookup; only a nameless call runs the function.
  if (membername) return HostObject::invokeMember(flag, membername, hint, result, numparams, param, objthis);
  return call(result, numparams, param, objthis);
}

// Only the exact name "Function" matches; any other name is false.
bool FunctionObject::instanceOf(std::u16string_view className) const { return className == u"Function"; }

std::vector<tTJSString> FunctionObject::classNames() const { return {tTJSString(u"Function")}; }

NativeFunction* NativeFunction::create(NativeCallback callback) { return new NativeFunction(std::move(callback)); }

tjs_error NativeFunction::call(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return callback_(result, numparams, param, objthis);
}

tjs_error callClosure(const tTJSVariantClosure& function, tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                      iTJSDispatch2* objthis) {
  // Raises a ScriptError rather than calling through a null object.
  if (!function.Object) throwError(tTJSString(u"null object access"));
  // The closure's own context wins; the `objthis` argument is used only when the closure has none.
  return function.Object->invokeMember(0, nullptr, nullptr, result, numparams, param,
                                       function.ObjThis ? function.ObjThis : objthis);
}

}  // namespace host
