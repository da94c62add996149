// The object interface every host and plug-in object implements, in the host's slot order.
#pragma once

#include "abi/tjs_types.h"

class iTJSNativeInstance;

// An object together with the object it acts on (its `this`); either may be null.
struct tTJSVariantClosure {
  iTJSDispatch2* Object;
  iTJSDispatch2* ObjThis;
};

// Slot order is part of the boundary: by-name operations each followed by their by-number
// form, then the reserved slots. Never reorder.
class iTJSDispatch2 {
 public:
  /* 0 */ virtual tjs_uint AddRef() = 0;
  /* 1 */ virtual tjs_uint Release() = 0;

  /* 2 */ virtual tjs_error invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                         tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                                         iTJSDispatch2* objthis) = 0;
  /* 3 */ virtual tjs_error invokeMemberByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, tjs_int numparams,
                                              tTJSVariant** param, iTJSDispatch2* objthis) = 0;

  /* 4 */ virtual tjs_error readMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                       tTJSVariant* result, iTJSDispatch2* objthis) = 0;
  /* 5 */ virtual tjs_error readIndexed(tjs_uint32 flag, tjs_int num, tTJSVariant* result, iTJSDispatch2* objthis) = 0;

  /* 6 */ virtual tjs_error writeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                        const tTJSVariant* param, iTJSDispatch2* objthis) = 0;
  /* 7 */ virtual tjs_error writeIndexed(tjs_uint32 flag, tjs_int num, const tTJSVariant* param,
                                         iTJSDispatch2* objthis) = 0;

  /* 8 */ virtual tjs_error getCount(tjs_int* result, const tjs_char* membername, tjs_uint32* hint,
                                     iTJSDispatch2* objthis) = 0;
  /* 9 */ virtual tjs_error getCountByNum(tjs_int* result, tjs_int num, iTJSDispatch2* objthis) = 0;

  /* 10 */ virtual tjs_error writeMemberByVS(tjs_uint32 flag, tTJSVariantString* membername, const tTJSVariant* param,
                                             iTJSDispatch2* objthis) = 0;

  // Calls callback(flags, name, value) once per member; a result that converts to false stops.
  /* 11 */ virtual tjs_error listMembers(tjs_uint32 flag, tTJSVariantClosure* callback, iTJSDispatch2* objthis) = 0;

  /* 12 */ virtual tjs_error removeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                          iTJSDispatch2* objthis) = 0;
  /* 13 */ virtual tjs_error removeMemberByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) = 0;

  /* 14 */ virtual tjs_error invalidate(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                        iTJSDispatch2* objthis) = 0;
  /* 15 */ virtual tjs_error invalidateByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) = 0;

  /* 16 */ virtual tjs_error isValidObject(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                           iTJSDispatch2* objthis) = 0;
  /* 17 */ virtual tjs_error isValidObjectByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) = 0;

  /* 18 */ virtual tjs_error createNew(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                       iTJSDispatch2** result, tjs_int numparams, tTJSVariant** param,
                                       iTJSDispatch2* objthis) = 0;
  /* 19 */ virtual tjs_error createNewByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2** result, tjs_int numparams,
                                            tTJSVariant** param, iTJSDispatch2* objthis) = 0;

  /* 20 */ virtual tjs_error reserved1() = 0;

  /* 21 */ virtual tjs_error testInstanceOf(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                            const tjs_char* classname, iTJSDispatch2* objthis) = 0;
  /* 22 */ virtual tjs_error testInstanceOfByNum(tjs_uint32 flag, tjs_int num, const tjs_char* classname,
                                                 iTJSDispatch2* objthis) = 0;

  // Read-modify-write of a member; the operation code is the flag's low 5 bits.
  /* 23 */ virtual tjs_error applyOperation(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                            tTJSVariant* result, const tTJSVariant* param, iTJSDispatch2* objthis) = 0;
  /* 24 */ virtual tjs_error applyOperationByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result,
                                                 const tTJSVariant* param, iTJSDispatch2* objthis) = 0;

  // request TJS_NIS_REGISTER stores *pointer under classid; TJS_NIS_GETINSTANCE yields it.
  /* 25 */ virtual tjs_error queryNativeInstance(tjs_uint32 request, tjs_int32 classid,
                                                 iTJSNativeInstance** pointer) = 0;

  // The class names of an instance for num = 0, 1, ... (most derived first), then TJS_E_FAIL.
  /* 26 */ virtual tjs_error ClassInstanceInfo(tjs_uint32 flag, tjs_uint num, tTJSVariant* value) = 0;

  /* 27 */ virtual tjs_error reserved2() = 0;
  /* 28 */ virtual tjs_error reserved3() = 0;

 protected:
  // Objects are destroyed through Release only.
  ~iTJSDispatch2() = default;
};
