// Property objects.
#include "host/runtime/property_object.h"

namespace host {

// With a member name the property object is read like any other host object; only reading the
// object itself (null name) runs the getter with the caller's `this`.
tjs_error PropertyObject::readMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                                     iTJSDispatch2* objthis) {
  if (membername) return HostObject::readMember(flag, membername, hint, result, objthis);
  return get(result, objthis);
}

tjs_error PropertyObject::writeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                      const tTJSVariant* param, iTJSDispatch2* objthis) {
  if (membername) return HostObject::writeMember(flag, membername, hint, param, objthis);
  // Writing the object itself with no value is rejected before set runs.
  if (!param) return TJS_E_INVALIDPARAM;
  return set(*param, objthis);
}

// The only class name it answers to is "Property".
bool PropertyObject::instanceOf(std::u16string_view className) const { return className == u"Property"; }

std::vector<tTJSString> PropertyObject::classNames() const { return {tTJSString(u"Property")}; }

NativeProperty* NativeProperty::create(NativeGetter getter, NativeSetter setter) {
  return new NativeProperty(std::move(getter), std::move(setter));
}

tjs_error NativeProperty::get(tTJSVariant* result, iTJSDispatch2* objthis) {
  if (!getter_) return TJS_E_ACCESSDENYED;
  // The scratch variant lets the getter write even when the caller wants no result.
  tTJSVariant scratch;
  return getter_(result ? result : &scratch, objthis);
}

tjs_error NativeProperty::set(const tTJSVariant& value, iTJSDispatch2* objthis) {
  // With an empty setter the property is read-only.
  if (!setter_) return TJS_E_ACCESSDENYED;
  return setter_(value, objthis);
}

}  // namespace host
