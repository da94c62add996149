// Forwards every iTJSDispatch2 operation to a host object, under another interface type.
// Native-class objects handed to plug-ins must really be tTJSNativeClassForPlugin (and so on)
// while behaving as host classes; they inherit this as a second base and give out its pointer.
#pragma once

#include "host/runtime/host_object.h"

namespace host {

// Every call passes through unchanged, including `objthis`, so the target sees whatever `this` the
// caller gave. `Interface` must declare the iTJSDispatch2 virtuals, since each one is overridden
// here.
template <class Interface>
class DispatchFacade : public Interface {
 public:
  // Only a reference to the target is kept and no count is taken, so the target must outlive the
  // facade. That holds when the target object itself inherits this facade.
  explicit DispatchFacade(HostObject& target) : target_(target) {}
  // Copying is deleted because a copy would point at the same target and give out a second
  // interface pointer for it.
  DispatchFacade(const DispatchFacade&) = delete;
  DispatchFacade& operator=(const DispatchFacade&) = delete;

  // Hand this pointer out where `Interface` is required. It points to this subobject, not to the
  // target's own dispatch base, so the two addresses can differ for one object.
  Interface* facade() { return this; }

  // There is only one count: a reference taken through the facade keeps the target alive exactly
  // like one taken through the target.
  tjs_uint AddRef() override { return target_.AddRef(); }
  // May delete the target; when the target inherits this facade, that also ends this object, so
  // nothing may touch it afterwards.
  tjs_uint Release() override { return target_.Release(); }
  // The member name and `objthis` are not rewritten; `objthis` may still be the facade pointer
  // rather than the target.
  tjs_error invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                         tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override {
    return target_.invokeMember(flag, membername, hint, result, numparams, param, objthis);
  }
  tjs_error invokeMemberByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                              iTJSDispatch2* objthis) override {
    return target_.invokeMemberByNum(flag, num, result, numparams, param, objthis);
  }
  // Reads, writes and counts all land in the target's own storage, so data written through either
  // pointer is seen through the other.
  tjs_error readMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                       iTJSDispatch2* objthis) override {
    return target_.readMember(flag, membername, hint, result, objthis);
  }
  tjs_error readIndexed(tjs_uint32 flag, tjs_int num, tTJSVariant* result, iTJSDispatch2* objthis) override {
    return target_.readIndexed(flag, num, result, objthis);
  }
  tjs_error writeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, const tTJSVariant* param,
                        iTJSDispatch2* objthis) override {
    return target_.writeMember(flag, membername, hint, param, objthis);
  }
  tjs_error writeIndexed(tjs_uint32 flag, tjs_int num, const tTJSVariant* param, iTJSDispatch2* objthis) override {
    return target_.writeIndexed(flag, num, param, objthis);
  }
  tjs_error getCount(tjs_int* result, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2* objthis) override {
    return target_.getCount(result, membername, hint, objthis);
  }
  tjs_error getCountByNum(tjs_int* result, tjs_int num, iTJSDispatch2* objthis) override {
    return target_.getCountByNum(result, num, objthis);
  }
  tjs_error writeMemberByVS(tjs_uint32 flag, tTJSVariantString* membername, const tTJSVariant* param,
                            iTJSDispatch2* objthis) override {
    return target_.writeMemberByVS(flag, membername, param, objthis);
  }
  // Enumeration lists the target's members; the facade adds none.
  tjs_error listMembers(tjs_uint32 flag, tTJSVariantClosure* callback, iTJSDispatch2* objthis) override {
    return target_.listMembers(flag, callback, objthis);
  }
  tjs_error removeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                         iTJSDispatch2* objthis) override {
    return target_.removeMember(flag, membername, hint, objthis);
  }
  tjs_error removeMemberByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) override {
    return target_.removeMemberByNum(flag, num, objthis);
  }
  // Invalidating through the facade invalidates the target itself.
  tjs_error invalidate(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2* objthis) override {
    return target_.invalidate(flag, membername, hint, objthis);
  }
  tjs_error invalidateByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) override {
    return target_.invalidateByNum(flag, num, objthis);
  }
  tjs_error isValidObject(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                          iTJSDispatch2* objthis) override {
    return target_.isValidObject(flag, membername, hint, objthis);
  }
  tjs_error isValidObjectByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) override {
    return target_.isValidObjectByNum(flag, num, objthis);
  }
  tjs_error createNew(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2** result,
                      tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override {
    return target_.createNew(flag, membername, hint, result, numparams, param, objthis);
  }
  tjs_error createNewByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2** result, tjs_int numparams, tTJSVariant** param,
                           iTJSDispatch2* objthis) override {
    return target_.createNewByNum(flag, num, result, numparams, param, objthis);
  }
  // The reserved slots are forwarded as well, so the target's answer stands for every virtual of
  // the interface.
  tjs_error reserved1() override { return target_.reserved1(); }
  tjs_error testInstanceOf(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, const tjs_char* classname,
                           iTJSDispatch2* objthis) override {
    return target_.testInstanceOf(flag, membername, hint, classname, objthis);
  }
  tjs_error testInstanceOfByNum(tjs_uint32 flag, tjs_int num, const tjs_char* classname,
                                iTJSDispatch2* objthis) override {
    return target_.testInstanceOfByNum(flag, num, classname, objthis);
  }
  tjs_error applyOperation(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                           const tTJSVariant* param, iTJSDispatch2* objthis) override {
    return target_.applyOperation(flag, membername, hint, result, param, objthis);
  }
  tjs_error applyOperationByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, const tTJSVariant* param,
                                iTJSDispatch2* objthis) override {
    return target_.applyOperationByNum(flag, num, result, param, objthis);
  }
  // Native instances registered through the facade go into the target's table, so a lookup through
  // either pointer finds them.
  tjs_error queryNativeInstance(tjs_uint32 request, tjs_int32 classid, iTJSNativeInstance** pointer) override {
    return target_.queryNativeInstance(request, classid, pointer);
  }
  // Class names added through the facade are recorded on the target and reported through either
  // pointer.
  tjs_error ClassInstanceInfo(tjs_uint32 flag, tjs_uint num, tTJSVariant* value) override {
    return target_.ClassInstanceInfo(flag, num, value);
  }
  tjs_error reserved2() override { return target_.reserved2(); }
  tjs_error reserved3() override { return target_.reserved3(); }

 protected:
  // Protected and non-virtual: a facade pointer cannot be deleted directly; the object's end comes
  // through the target's Release.
  ~DispatchFacade() = default;

 private:
  // A plain reference, so it can never be reseated to another target.
  HostObject& target_;
};

}  // namespace host
