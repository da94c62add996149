// Property objects (instanceof "Property"): reading or writing the object with no member name
// runs its getter or setter with the given `this`.
#pragma once

#include <functional>

#include "host/runtime/host_object.h"

namespace host {

class PropertyObject : public HostObject {
 public:
  tjs_error readMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                       iTJSDispatch2* objthis) override;
  tjs_error writeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, const tTJSVariant* param,
                        iTJSDispatch2* objthis) override;
  bool instanceOf(std::u16string_view className) const override;
  std::vector<tTJSString> classNames() const override;

  // TJS_E_ACCESSDENYED when the property cannot be read or written.
  virtual tjs_error get(tTJSVariant* result, iTJSDispatch2* objthis) = 0;
  virtual tjs_error set(const tTJSVariant& value, iTJSDispatch2* objthis) = 0;
};

using NativeGetter = std::function<tjs_error(tTJSVariant* result, iTJSDispatch2* objthis)>;
using NativeSetter = std::function<tjs_error(const tTJSVariant& value, iTJSDispatch2* objthis)>;

class NativeProperty : public PropertyObject {
 public:
  // An empty setter makes the property read-only; an empty getter write-only.
  static NativeProperty* create(NativeGetter getter, NativeSetter setter);
  tjs_error get(tTJSVariant* result, iTJSDispatch2* objthis) override;
  tjs_error set(const tTJSVariant& value, iTJSDispatch2* objthis) override;

 private:
  NativeProperty(NativeGetter getter, NativeSetter setter) : getter_(std::move(getter)), setter_(std::move(setter)) {}
  NativeGetter getter_;
  NativeSetter setter_;
};

}  // namespace host
