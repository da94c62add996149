// Native classes that plug-ins build through the host: the class object, its method,
// constructor and property objects, and the class-identifier registry.
#pragma once

#include <optional>

#include "abi/native_class.h"
#include "host/runtime/class_object.h"
#include "host/runtime/dispatch_facade.h"

namespace host {

// `new C(args)`: a fresh instance gets a native instance from the factory, stored under the
// class identifier, then its constructInstance runs, then the constructor callback. Instances
// of script classes extending C get their native instance at creation too; the construction
// and the callback run when their constructor calls C's (`super.C(...)`).
class PluginClassObject : public ClassObject, public DispatchFacade<tTJSNativeClassForPlugin> {
 public:
  // One reference for the caller.
  static PluginClassObject* create(const tTJSString& name, tTJSCreateNativeInstance factory);

  void setClassId(tjs_int32 classId);
  tjs_int32 classId() const { return classId_; }
  // Makes `member` this class's constructor when it is a constructor method.
  void adoptConstructor(iTJSDispatch2* member);

  InstanceObject* newInstance(ClassObject* mostDerived) override;
  tjs_error construct(InstanceObject* instance, tjs_int numparams, tTJSVariant** param) override;

 private:
  PluginClassObject(const tTJSString& name, tTJSCreateNativeInstance factory);

  tTJSCreateNativeInstance factory_;
  tjs_int32 classId_ = -1;
};

// Methods and constructors: the callback runs with the object the call acts on as `this`. A
// constructor registered with a class first runs constructInstance of that object's native
// instance (TJS_E_NATIVECLASSCRASH when it has none).
class PluginMethod : public FunctionObject, public DispatchFacade<tTJSNativeClassMethod> {
 public:
  static PluginMethod* create(tTJSNativeClassMethodCallback callback, bool isConstructor = false);
  tjs_error call(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;

  bool isConstructor() const { return isConstructor_; }
  void constructs(tjs_int32 classId) { constructedClass_ = classId; }

 private:
  PluginMethod(tTJSNativeClassMethodCallback callback, bool isConstructor);
  tTJSNativeClassMethodCallback callback_;
  bool isConstructor_;
  std::optional<tjs_int32> constructedClass_;
};

// A null setter makes the property read-only (assignment gives TJS_E_ACCESSDENYED).
class PluginProperty : public PropertyObject, public DispatchFacade<tTJSNativeClassProperty> {
 public:
  static PluginProperty* create(tTJSNativeClassPropertyGetCallback getter, tTJSNativeClassPropertySetCallback setter);
  tjs_error get(tTJSVariant* result, iTJSDispatch2* objthis) override;
  tjs_error set(const tTJSVariant& value, iTJSDispatch2* objthis) override;

 private:
  PluginProperty(tTJSNativeClassPropertyGetCallback getter, tTJSNativeClassPropertySetCallback setter);
  tTJSNativeClassPropertyGetCallback getter_;
  tTJSNativeClassPropertySetCallback setter_;
};

// The same identifier for the same name, for the life of the process.
tjs_int32 registerNativeClassName(std::u16string_view name);

// The plug-in class behind a pointer a plug-in passes back; ScriptError when it is not one.
PluginClassObject& pluginClassFrom(iTJSDispatch2* object);
// Stores `member` (the class takes its own reference) under `name` with `flags`.
void registerNativeClassMember(PluginClassObject& cls, const tjs_char* name, iTJSDispatch2* member, tjs_uint32 flags);

}  // namespace host
