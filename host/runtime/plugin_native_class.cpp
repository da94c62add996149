// Native classes built by plug-ins.
#include "host/runtime/plugin_native_class.h"

#include <unordered_map>

#include "host/runtime/script_error.h"

namespace host {

// ClassObject is the first base, so it is already constructed when its reference is handed to the
// facade base.
PluginClassObject::PluginClassObject(const tTJSString& name, tTJSCreateNativeInstance factory)
    : ClassObject(name, nullptr), DispatchFacade<tTJSNativeClassForPlugin>(static_cast<ClassObject&>(*this)),
      factory_(factory) {}

PluginClassObject* PluginClassObject::create(const tTJSString& name, tTJSCreateNativeInstance factory) {
  return new PluginClassObject(name, factory);
}

// The id may be set after the constructor member was stored; looking up the member named like the
// class links that constructor to the new id.
void PluginClassObject::setClassId(tjs_int32 classId) {
  classId_ = classId;
  const MemberTable::Entry* constructor = members().find(name().view());
  if (constructor && constructor->value.Type() == tvtObject) adoptConstructor(constructor->value.AsObjectNoAddRef());
}

// Members that are not plug-in constructor methods are ignored. The constructor takes classId_ as
// it is now, which stays -1 until setClassId, which is why setClassId adopts again.
void PluginClassObject::adoptConstructor(iTJSDispatch2* member) {
  PluginMethod* method = dynamic_cast<PluginMethod*>(asHostObject(member));
  if (method && method->isConstructor()) method->constructs(classId_);
}

// Without a factory the instance is plain, with no native instance registered.
InstanceObject* PluginClassObject::newInstance(ClassObject* mostDerived) {
  InstanceObject* instance = ClassObject::newInstance(mostDerived);
  if (!factory_) return instance;
  iTJSNativeInstance* native = factory_();
  if (!native) {
    // The fresh instance is released before throwing so it is not leaked.
    instance->Release();
    throwError(tTJSString(u"cannot create the native instance of ") + name());
  }
  // The native instance is stored under classId_; this call's result is not checked.
  instance->queryNativeInstance(TJS_NIS_REGISTER, classId_, &native);
  return instance;
}

tjs_error PluginClassObject::construct(InstanceObject* instance, tjs_int numparams, tTJSVariant** param) {
  // With a constructor member, normal class construction runs it, and the PluginMethod then
  // constructs the native instance.
  if (members().find(name().view())) return ClassObject::construct(instance, numparams, param);
  // Without a registered constructor the native instance is still constructed.
  iTJSNativeInstance* native = nullptr;
  // An instance with no native instance under classId_ counts as constructed with nothing to do.
  if (instance->queryNativeInstance(TJS_NIS_GETINSTANCE, classId_, &native) < 0) return TJS_S_OK;
  return native->constructInstance(numparams, param, instance);
}

PluginMethod::PluginMethod(tTJSNativeClassMethodCallback callback, bool isConstructor)
    : DispatchFacade<tTJSNativeClassMethod>(static_cast<FunctionObject&>(*this)), callback_(callback),
      isConstructor_(isConstructor) {}

PluginMethod* PluginMethod::create(tTJSNativeClassMethodCallback callback, bool isConstructor) {
  return new PluginMethod(callback, isConstructor);
}

tjs_error PluginMethod::call(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  // For a constructor linked to a class, `this` must carry a native instance under that id; a
  // failure from constructInstance is returned and the callback is skipped.
  if (constructedClass_) {
    iTJSNativeInstance* native = nullptr;
    if (!objthis || objthis->queryNativeInstance(TJS_NIS_GETINSTANCE, *constructedClass_, &native) < 0 || !native)
      return TJS_E_NATIVECLASSCRASH;
    tjs_error hr = native->constructInstance(numparams, param, objthis);
    if (hr < 0) return hr;
  }
  // A method without a callback succeeds and leaves the result untouched.
  if (!callback_) return TJS_S_OK;
  return callback_(result, numparams, param, objthis);
}

PluginProperty::PluginProperty(tTJSNativeClassPropertyGetCallback getter, tTJSNativeClassPropertySetCallback setter)
    : DispatchFacade<tTJSNativeClassProperty>(static_cast<PropertyObject&>(*this)), getter_(getter), setter_(setter) {}

PluginProperty* PluginProperty::create(tTJSNativeClassPropertyGetCallback getter,
                                       tTJSNativeClassPropertySetCallback setter) {
  return new PluginProperty(getter, setter);
}

tjs_error PluginProperty::get(tTJSVariant* result, iTJSDispatch2* objthis) {
  if (!getter_) return TJS_E_ACCESSDENYED;
  // The scratch variant lets the getter write even when the caller wants no result.
  tTJSVariant scratch;
  return getter_(result ? result : &scratch, objthis);
}

tjs_error PluginProperty::set(const tTJSVariant& value, iTJSDispatch2* objthis) {
  if (!setter_) return TJS_E_ACCESSDENYED;
  return setter_(&value, objthis);
}

// Identifiers start at 1 and grow by one per new name. try_emplace does not insert a known name,
// so the map's size and the name's first id stay the same: "A" gives 1, "B" 2, "A" again 1.
tjs_int32 registerNativeClassName(std::u16string_view name) {
  static std::unordered_map<std::u16string, tjs_int32> identifiers;
  tjs_int32 next = static_cast<tjs_int32>(identifiers.size() + 1);
  return identifiers.try_emplace(std::u16string(name), next).first->second;
}

PluginClassObject& pluginClassFrom(iTJSDispatch2* object) {
  PluginClassObject* cls = dynamic_cast<PluginClassObject*>(asHostObject(object));
  if (!cls) throwError(tTJSString(u"not a native class made by TJSCreateNativeClassForPlugin"));
  return *cls;
}

void registerNativeClassMember(PluginClassObject& cls, const tjs_char* name, iTJSDispatch2* member, tjs_uint32 flags) {
  if (!name) throwError(tTJSString(u"a native class member needs a name"));
  // Only the hidden and static bits of `flags` are kept.
  cls.members().set(name, tTJSVariant(member), flags & (TJS_HIDDENMEMBER | TJS_STATICMEMBER));
  // A member named like the class becomes its constructor.
  if (cls.name().view() == std::u16string_view(name)) cls.adoptConstructor(member);
}

}  // namespace host
