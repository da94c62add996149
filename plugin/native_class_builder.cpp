// NativeClassBuilder: class creation, identifier and member registration through the host.
#include "plugin/native_class_builder.h"

#include <memory>

#include "plugin/host_imports.h"
#include "plugin/tjs_string.h"

namespace vornex {
namespace {

struct ReleaseObject {
  void operator()(iTJSDispatch2* object) const { object->Release(); }
};
using CreationReference = std::unique_ptr<iTJSDispatch2, ReleaseObject>;

}  // namespace

NativeClassBuilder::NativeClassBuilder(const tjs_char* className, tTJSCreateNativeInstance factory,
                                       NativeClassId& classId)
    : className_(className) {
  const ttstr name(className);
  class_ = host::createNativeClass(&name, factory);
  CreationReference guard(class_);
  if (!classId.obtained) {
    classId.value = host::registerNativeClass(className);
    classId.obtained = true;
  }
  host::setNativeClassId(class_, classId.value);
  guard.release();
}

NativeClassBuilder::~NativeClassBuilder() {
  if (class_) class_->Release();
}

void NativeClassBuilder::registerMember(const tjs_char* name, iTJSDispatch2* member, tTJSNativeInstanceType kind,
                                        tjs_uint32 flags) {
  CreationReference reference(member);  // the class takes its own
  host::registerNativeMember(class_, name, member, className_, kind, flags);
}

void NativeClassBuilder::addConstructor(tTJSNativeClassMethodCallback callback) {
  registerMember(className_, host::createNativeConstructor(callback), nitMethod, 0);
}

void NativeClassBuilder::addMethod(const tjs_char* name, tTJSNativeClassMethodCallback callback, tjs_uint32 flags) {
  registerMember(name, host::createNativeMethod(callback), nitMethod, flags);
}

void NativeClassBuilder::addProperty(const tjs_char* name, tTJSNativeClassPropertyGetCallback getter,
                                     tTJSNativeClassPropertySetCallback setter, tjs_uint32 flags) {
  registerMember(name, host::createNativeProperty(getter, setter), nitProperty, flags);
}

iTJSDispatch2* NativeClassBuilder::finish() {
  iTJSDispatch2* built = class_;
  class_ = nullptr;
  return built;
}

}  // namespace vornex
