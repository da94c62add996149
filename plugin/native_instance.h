// tTJSNativeInstance: base for the per-object state of the plug-in's script classes.
#pragma once

#include "abi/native_class.h"

class tTJSNativeInstance : public iTJSNativeInstance {
 public:
  tjs_error constructInstance(tjs_int, tTJSVariant**, iTJSDispatch2*) override { return TJS_S_OK; }
  void invalidateObject() override {}
  void destroyInstance() override { delete this; }
  virtual ~tTJSNativeInstance() = default;
};

namespace vornex {

// The object's native instance of the class `classId`, or null when it has none.
template <typename Instance>
Instance* getNativeInstance(iTJSDispatch2* object, tjs_int32 classId) {
  if (!object) return nullptr;
  iTJSNativeInstance* instance = nullptr;
  if (TJS_FAILED(object->queryNativeInstance(TJS_NIS_GETINSTANCE, classId, &instance))) return nullptr;
  return static_cast<Instance*>(instance);
}

}  // namespace vornex
