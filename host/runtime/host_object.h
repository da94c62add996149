// Base of every host object: reference count, live count, validity, native instances and the
// defaults of iTJSDispatch2 (by-number forms go to the by-name forms with the decimal text).
#pragma once

#include <utility>
#include <vector>

#include "abi/native_class.h"
#include "host/runtime/variant.h"

namespace host {

class HostObject : public iTJSDispatch2 {
 public:
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;

  tjs_uint AddRef() override { return ++references_; }
  // The last release invalidates the object (if still valid) and then destroys it.
  tjs_uint Release() override;
  tjs_uint referenceCount() const { return references_; }
  bool isValid() const { return valid_; }

  // Defaults: a callable-less, member-less object.
  tjs_error invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                         tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;
  tjs_error readMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                       iTJSDispatch2* objthis) override;
  tjs_error writeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, const tTJSVariant* param,
                        iTJSDispatch2* objthis) override;
  tjs_error getCount(tjs_int* result, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2* objthis) override;
  tjs_error listMembers(tjs_uint32 flag, tTJSVariantClosure* callback, iTJSDispatch2* objthis) override;
  tjs_error removeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                         iTJSDispatch2* objthis) override;
  // With no name: runs the invalidation of this object (finalize, native instances).
  tjs_error invalidate(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2* objthis) override;
  // With no name: TJS_S_TRUE while valid, TJS_S_FALSE after invalidation.
  tjs_error isValidObject(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                          iTJSDispatch2* objthis) override;
  tjs_error createNew(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2** result,
                      tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;
  // With no name: asks instanceOf(classname).
  tjs_error testInstanceOf(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, const tjs_char* classname,
                           iTJSDispatch2* objthis) override;
  // Reads the member, applies doVariantOperation, writes it back.
  tjs_error applyOperation(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                           const tTJSVariant* param, iTJSDispatch2* objthis) override;
  tjs_error queryNativeInstance(tjs_uint32 request, tjs_int32 classid, iTJSNativeInstance** pointer) override;
  // num-th entry of classNames(), then TJS_E_FAIL; TJS_CII_ADD appends a name.
  tjs_error ClassInstanceInfo(tjs_uint32 flag, tjs_uint num, tTJSVariant* value) override;
  tjs_error writeMemberByVS(tjs_uint32 flag, tTJSVariantString* membername, const tTJSVariant* param,
                            iTJSDispatch2* objthis) override;

  tjs_error invokeMemberByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                              iTJSDispatch2* objthis) override;
  tjs_error readIndexed(tjs_uint32 flag, tjs_int num, tTJSVariant* result, iTJSDispatch2* objthis) override;
  tjs_error writeIndexed(tjs_uint32 flag, tjs_int num, const tTJSVariant* param, iTJSDispatch2* objthis) override;
  tjs_error getCountByNum(tjs_int* result, tjs_int num, iTJSDispatch2* objthis) override;
  tjs_error removeMemberByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) override;
  tjs_error invalidateByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) override;
  tjs_error isValidObjectByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) override;
  tjs_error createNewByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2** result, tjs_int numparams, tTJSVariant** param,
                           iTJSDispatch2* objthis) override;
  tjs_error testInstanceOfByNum(tjs_uint32 flag, tjs_int num, const tjs_char* classname,
                                iTJSDispatch2* objthis) override;
  tjs_error applyOperationByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, const tTJSVariant* param,
                                iTJSDispatch2* objthis) override;
  tjs_error reserved1() override { return TJS_E_NOTIMPL; }
  tjs_error reserved2() override { return TJS_E_NOTIMPL; }
  tjs_error reserved3() override { return TJS_E_NOTIMPL; }

  // The object's kind names for `instanceof` and ClassInstanceInfo, most derived first.
  virtual bool instanceOf(std::u16string_view className) const;
  virtual std::vector<tTJSString> classNames() const;

  // Runs invalidation now (idempotent); the object stays alive until its last release.
  void invalidateNow();

 protected:
  HostObject();
  virtual ~HostObject();

  // Once, at invalidation, before the native instances are invalidated.
  virtual void onInvalidate() {}

 private:
  void runInvalidation();

  tjs_uint references_ = 1;
  bool valid_ = true;
  bool invalidating_ = false;
  std::vector<std::pair<tjs_int32, iTJSNativeInstance*>> nativeInstances_;
  std::vector<tTJSString> addedClassNames_;
};

// Owning pointer to an object: one reference, released on destruction.
template <typename T>
class ObjectRef {
 public:
  ObjectRef() = default;
  // Adopts an existing reference (e.g. of a new object).
  static ObjectRef adopt(T* object) { return ObjectRef(object); }
  // Takes a new reference.
  static ObjectRef share(T* object) {
    if (object) object->AddRef();
    return ObjectRef(object);
  }
  ObjectRef(const ObjectRef& other) : object_(other.object_) {
    if (object_) object_->AddRef();
  }
  ObjectRef(ObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ObjectRef& operator=(ObjectRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ObjectRef() { reset(); }

  void reset() {
    if (object_) std::exchange(object_, nullptr)->Release();
  }
  T* release() { return std::exchange(object_, nullptr); }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  explicit ObjectRef(T* object) : object_(object) {}
  T* object_ = nullptr;
};

// The object's own host type when it is one of ours, else null.
HostObject* asHostObject(iTJSDispatch2* object);

}  // namespace host
