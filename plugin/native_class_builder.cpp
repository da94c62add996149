// NativeClassBuilder: class creation, identifier and member registration through the host.
#include "plugin/native_class_builder.h"

#include "plugin/host_imports.h"
#include "plugin/string_handle.h"

namespace vornex {

NativeClassBuilder::NativeClassBuilder(const tjs_char* className, tTJSCreateNativeInstance factory,
                                       NativeClassId& classId)
    : className_(className) {
  // createNativeClass takes the name as a host string, so the raw pointer is wrapped first.
  const ttstr name(className);
  // adopt takes over the reference the host returns; if a later step throws, the HeldReference
  // releases the unfinished class.
  class_ = HeldReference<tTJSNativeClassForPlugin>::adopt(imports::createNativeClass(&name, factory));
  // The host is asked only once per NativeClassId; a second build, such as after relinking, reuses
  // classId.value instead of registering the name again.
  if (!classId.obtained) {
    classId.value = imports::registerNativeClass(className);
    classId.obtained = true;
  }
  // Runs on every build, since each build makes a new class object that must carry the identifier.
  imports::setNativeClassId(class_.get(), classId.value);
}

void NativeClassBuilder::registerMember(const tjs_char* name, iTJSDispatch2* member, tTJSNativeInstanceType kind,
                                        tjs_uint32 flags) {
  // Releases the creation reference when this function returns or throws; the class keeps the
  // member alive with its own reference.
  const auto reference = HeldReference<iTJSDispatch2>::adopt(member);  // the class takes its own
  imports::registerNativeMember(class_.get(), name, member, className_, kind, flags);
}

void NativeClassBuilder::addConstructor(tTJSNativeClassMethodCallback callback) {
  // The constructor is registered as a method named after the class itself, with no flags.
  registerMember(className_, imports::createNativeConstructor(callback), nitMethod, 0);
}

void NativeClassBuilder::addMethod(const tjs_char* name, tTJSNativeClassMethodCallback callback, tjs_uint32 flags) {
  registerMember(name, imports::createNativeMethod(callback), nitMethod, flags);
}

void NativeClassBuilder::addProperty(const tjs_char* name, tTJSNativeClassPropertyGetCallback getter,
                                     tTJSNativeClassPropertySetCallback setter, tjs_uint32 flags) {
  registerMember(name, imports::createNativeProperty(getter, setter), nitProperty, flags);
}

// release hands the reference to the caller and leaves class_ empty, so the builder releases
// nothing afterwards.
iTJSDispatch2* NativeClassBuilder::finish() { return class_.release(); }

}  // namespace vornex
