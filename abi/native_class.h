// Native classes that plug-ins build through the host: instance interface, callbacks, kinds.
#pragma once

#include "abi/dispatch.h"

// The plug-in's per-object state behind a native class instance.
class iTJSNativeInstance {
 public:
  // Called once when the script object is created, after the host stored the instance.
  virtual tjs_error constructInstance(tjs_int numparams, tTJSVariant** param, iTJSDispatch2* tjs_obj) = 0;
  // Called when the script object is invalidated (or its last reference goes).
  virtual void invalidateObject() = 0;
  // Called last; the instance frees itself.
  virtual void destroyInstance() = 0;

 protected:
  ~iTJSNativeInstance() = default;
};

using tTJSCreateNativeInstance = iTJSNativeInstance* (*)();
using tTJSNativeClassMethodCallback = tjs_error (*)(tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                                                    iTJSDispatch2* objthis);
using tTJSNativeClassPropertyGetCallback = tjs_error (*)(tTJSVariant* result, iTJSDispatch2* objthis);
using tTJSNativeClassPropertySetCallback = tjs_error (*)(const tTJSVariant* param, iTJSDispatch2* objthis);

// Kinds of member registered with TJSNativeClassRegisterNCM.
enum tTJSNativeInstanceType : tjs_int32 {
  nitClass = 0,
  nitMethod = 1,
  nitProperty = 2,
};

// Host-made objects the plug-in only passes around. They are host objects, so they are
// iTJSDispatch2 underneath and are released like any other.
class tTJSNativeClass : public iTJSDispatch2 {
 protected:
  ~tTJSNativeClass() = default;
};
class tTJSNativeClassForPlugin : public tTJSNativeClass {
 protected:
  ~tTJSNativeClassForPlugin() = default;
};
class tTJSNativeClassMethod : public iTJSDispatch2 {
 protected:
  ~tTJSNativeClassMethod() = default;
};
class tTJSNativeClassProperty : public iTJSDispatch2 {
 protected:
  ~tTJSNativeClassProperty() = default;
};
