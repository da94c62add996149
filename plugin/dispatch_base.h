// tTJSDispatch: the reference-counted base of every member object the plug-in hands the host.
#pragma once

#include "abi/dispatch.h"
#include "plugin/variant_handle.h"

// Every reference held on any of the plug-in's objects; V2Unlink refuses while scripts hold some.
tjs_int pluginReferenceCount();

// A member object overrides invokeMember only (the script function). By-number forms forward to
// the by-name ones with the number as decimal text; everything else answers "not implemented"
// (or "member not found" when a member name is given).
class tTJSDispatch : public iTJSDispatch2 {
 public:
  tTJSDispatch();
  tTJSDispatch(const tTJSDispatch&) = delete;
  tTJSDispatch& operator=(const tTJSDispatch&) = delete;

  tjs_uint AddRef() override;
  tjs_uint Release() override;

  tjs_error invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                         tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;
  tjs_error invokeMemberByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                              iTJSDispatch2* objthis) override;
  tjs_error readMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                       iTJSDispatch2* objthis) override;
  tjs_error readIndexed(tjs_uint32 flag, tjs_int num, tTJSVariant* result, iTJSDispatch2* objthis) override;
  tjs_error writeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, const tTJSVariant* param,
                        iTJSDispatch2* objthis) override;
  tjs_error writeIndexed(tjs_uint32 flag, tjs_int num, const tTJSVariant* param, iTJSDispatch2* objthis) override;
  tjs_error getCount(tjs_int* result, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2* objthis) override;
  tjs_error getCountByNum(tjs_int* result, tjs_int num, iTJSDispatch2* objthis) override;
  tjs_error writeMemberByVS(tjs_uint32 flag, tTJSVariantString* membername, const tTJSVariant* param,
                            iTJSDispatch2* objthis) override;
  tjs_error listMembers(tjs_uint32 flag, tTJSVariantClosure* callback, iTJSDispatch2* objthis) override;
  tjs_error removeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                         iTJSDispatch2* objthis) override;
  tjs_error removeMemberByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) override;
  tjs_error invalidate(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2* objthis) override;
  tjs_error invalidateByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) override;
  tjs_error isValidObject(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                          iTJSDispatch2* objthis) override;
  tjs_error isValidObjectByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) override;
  tjs_error createNew(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2** result,
                      tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;
  tjs_error createNewByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2** result, tjs_int numparams, tTJSVariant** param,
                           iTJSDispatch2* objthis) override;
  tjs_error reserved1() override;
  tjs_error testInstanceOf(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, const tjs_char* classname,
                           iTJSDispatch2* objthis) override;
  tjs_error testInstanceOfByNum(tjs_uint32 flag, tjs_int num, const tjs_char* classname,
                                iTJSDispatch2* objthis) override;
  tjs_error applyOperation(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                           const tTJSVariant* param, iTJSDispatch2* objthis) override;
  tjs_error applyOperationByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, const tTJSVariant* param,
                                iTJSDispatch2* objthis) override;
  tjs_error queryNativeInstance(tjs_uint32 request, tjs_int32 classid, iTJSNativeInstance** pointer) override;
  tjs_error ClassInstanceInfo(tjs_uint32 flag, tjs_uint num, tTJSVariant* value) override;
  tjs_error reserved2() override;
  tjs_error reserved3() override;

  virtual ~tTJSDispatch();

 private:
  tjs_uint32 referenceCount_ = 1;
};

// A new member object of class T, holding the one reference its creator must drop or hand on.
template <typename T>
iTJSDispatch2* newMemberObject() {
  return new T();
}
