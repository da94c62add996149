// NativeClassBuilder: makes a script class through the host's native-class functions.
#pragma once

#include "abi/native_class.h"
#include "plugin/held_reference.h"

namespace vornex {

// The host-issued identifier of one native class, kept for the life of the process so that a
// second link reuses it.
struct NativeClassId {
  tjs_int32 value = -1;
  bool obtained = false;
};

// Creates the class, gives it its identifier (asking the host on the first build only), then
// registers members in call order. A class left unfinished by an exception is released.
class NativeClassBuilder {
 public:
  NativeClassBuilder(const tjs_char* className, tTJSCreateNativeInstance factory, NativeClassId& classId);
  NativeClassBuilder(const NativeClassBuilder&) = delete;
  NativeClassBuilder& operator=(const NativeClassBuilder&) = delete;

  void addConstructor(tTJSNativeClassMethodCallback callback);
  void addMethod(const tjs_char* name, tTJSNativeClassMethodCallback callback, tjs_uint32 flags = 0);
  void addProperty(const tjs_char* name, tTJSNativeClassPropertyGetCallback getter,
                   tTJSNativeClassPropertySetCallback setter, tjs_uint32 flags = 0);

  // The class object with one reference for the caller; the builder is spent.
  iTJSDispatch2* finish();

 private:
  void registerMember(const tjs_char* name, iTJSDispatch2* member, tTJSNativeInstanceType kind, tjs_uint32 flags);

  const tjs_char* className_;
  HeldReference<tTJSNativeClassForPlugin> class_;
};

}  // namespace vornex
