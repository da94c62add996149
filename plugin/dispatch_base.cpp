// tTJSDispatch: reference counting, by-number forwarding, read-modify-write, "not implemented".
#include "plugin/dispatch_base.h"

#include "plugin/host_imports.h"

namespace {
// Process-wide sum over every tTJSDispatch: each construction adds one, each AddRef adds one and
// each Release takes one away. It therefore equals the references currently held on live plug-in
// objects, shared by objects of every class and never reset.
tjs_int thePluginReferenceCount = 0;

// Room for the decimal text of any tjs_int (sign, ten digits, terminator) with a margin.
struct NumberText {
  // Sixteen units is more than the twelve that intToText writes at most: -2147483648 is eleven
  // units plus the terminator.
  tjs_char text[16];
  explicit NumberText(tjs_int number) { vornex::imports::intToText(number, text); }
};

// A null name means the call is aimed at the object itself, which the base does not support. A
// non-null name means a member the base does not have.
tjs_error unnamedOrMissing(const tjs_char* membername) { return membername ? TJS_E_MEMBERNOTFOUND : TJS_E_NOTIMPL; }
}  // namespace

tjs_int pluginReferenceCount() { return thePluginReferenceCount; }

// This pairs with referenceCount_ starting at 1, so the creator's reference is counted in both
// totals from the start and its first Release balances it.
tTJSDispatch::tTJSDispatch() { ++thePluginReferenceCount; }

tTJSDispatch::~tTJSDispatch() = default;

tjs_uint tTJSDispatch::AddRef() {
  ++thePluginReferenceCount;
  return ++referenceCount_;
}

// The global total drops even on the last reference. On that one the object deletes itself through
// the virtual destructor and returns 0 without touching referenceCount_, since the object is gone.
// Example: a count of 2 gives 1, and the next call deletes the object and gives 0.
tjs_uint tTJSDispatch::Release() {
  --thePluginReferenceCount;
  if (referenceCount_ == 1) {
    delete this;
    return 0;
  }
  return --referenceCount_;
}

tjs_error tTJSDispatch::invokeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*, tTJSVariant*, tjs_int,
                                     tTJSVariant**, iTJSDispatch2*) {
  return unnamedOrMissing(membername);
}
tjs_error tTJSDispatch::invokeMemberByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, tjs_int numparams,
                                          tTJSVariant** param, iTJSDispatch2* objthis) {
  // The NumberText temporary lives to the end of this full expression, so its text stays valid
  // through the by-name call. num = 42 arrives as the name "42". Because that name is never null,
  // a class overriding only invokeMember sees by-number calls under their decimal name.
  return invokeMember(flag, NumberText(num).text, nullptr, result, numparams, param, objthis);
}

tjs_error tTJSDispatch::readMember(tjs_uint32, const tjs_char* membername, tjs_uint32*, tTJSVariant*, iTJSDispatch2*) {
  return unnamedOrMissing(membername);
}
tjs_error tTJSDispatch::readIndexed(tjs_uint32 flag, tjs_int num, tTJSVariant* result, iTJSDispatch2* objthis) {
  return readMember(flag, NumberText(num).text, nullptr, result, objthis);
}

tjs_error tTJSDispatch::writeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*, const tTJSVariant*,
                                    iTJSDispatch2*) {
  return unnamedOrMissing(membername);
}
tjs_error tTJSDispatch::writeIndexed(tjs_uint32 flag, tjs_int num, const tTJSVariant* param, iTJSDispatch2* objthis) {
  return writeMember(flag, NumberText(num).text, nullptr, param, objthis);
}

// Unlike the other by-name members, this answers "not implemented" whether or not a name is given.
tjs_error tTJSDispatch::getCount(tjs_int*, const tjs_char*, tjs_uint32*, iTJSDispatch2*) { return TJS_E_NOTIMPL; }
tjs_error tTJSDispatch::getCountByNum(tjs_int* result, tjs_int num, iTJSDispatch2* objthis) {
  return getCount(result, NumberText(num).text, nullptr, objthis);
}

tjs_error tTJSDispatch::writeMemberByVS(tjs_uint32, tTJSVariantString*, const tTJSVariant*, iTJSDispatch2*) {
  return TJS_E_NOTIMPL;
}
tjs_error tTJSDispatch::listMembers(tjs_uint32, tTJSVariantClosure*, iTJSDispatch2*) { return TJS_E_NOTIMPL; }

tjs_error tTJSDispatch::removeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*, iTJSDispatch2*) {
  return unnamedOrMissing(membername);
}
tjs_error tTJSDispatch::removeMemberByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) {
  return removeMember(flag, NumberText(num).text, nullptr, objthis);
}

tjs_error tTJSDispatch::invalidate(tjs_uint32, const tjs_char* membername, tjs_uint32*, iTJSDispatch2*) {
  return unnamedOrMissing(membername);
}
tjs_error tTJSDispatch::invalidateByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) {
  return invalidate(flag, NumberText(num).text, nullptr, objthis);
}

tjs_error tTJSDispatch::isValidObject(tjs_uint32, const tjs_char* membername, tjs_uint32*, iTJSDispatch2*) {
  return unnamedOrMissing(membername);
}
tjs_error tTJSDispatch::isValidObjectByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) {
  return isValidObject(flag, NumberText(num).text, nullptr, objthis);
}

tjs_error tTJSDispatch::createNew(tjs_uint32, const tjs_char* membername, tjs_uint32*, iTJSDispatch2**, tjs_int,
                                  tTJSVariant**, iTJSDispatch2*) {
  return unnamedOrMissing(membername);
}
tjs_error tTJSDispatch::createNewByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2** result, tjs_int numparams,
                                       tTJSVariant** param, iTJSDispatch2* objthis) {
  return createNew(flag, NumberText(num).text, nullptr, result, numparams, param, objthis);
}

tjs_error tTJSDispatch::reserved1() { return TJS_E_NOTIMPL; }

tjs_error tTJSDispatch::testInstanceOf(tjs_uint32, const tjs_char* membername, tjs_uint32*, const tjs_char*,
                                       iTJSDispatch2*) {
  return unnamedOrMissing(membername);
}
tjs_error tTJSDispatch::testInstanceOfByNum(tjs_uint32 flag, tjs_int num, const tjs_char* classname,
                                            iTJSDispatch2* objthis) {
  return testInstanceOf(flag, NumberText(num).text, nullptr, classname, objthis);
}

tjs_error tTJSDispatch::applyOperation(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                       tTJSVariant* result, const tTJSVariant* param, iTJSDispatch2* objthis) {
  // Only the operator bits of the flag count. Zero or any code past TJS_OP_DEC is rejected before
  // anything is read.
  const tjs_uint32 op = flag & TJS_OP_MASK;
  if (op == 0 || op > TJS_OP_DEC) return TJS_E_INVALIDPARAM;
  // Increment and decrement are the only operators allowed to come without an operand.
  if (!param && op != TJS_OP_INC && op != TJS_OP_DEC) return TJS_E_INVALIDPARAM;
  tTJSVariant value;
  // Read, operate and write all go through this object's own virtual readMember and writeMember,
  // with flag 0 and the caller's hint. On the base both fail, so a class overriding neither gets
  // their error back: TJS_E_MEMBERNOTFOUND for a named member.
  tjs_error hr = readMember(0, membername, hint, &value, objthis);
  if (TJS_FAILED(hr)) return hr;
  vornex::imports::doVariantOperation(static_cast<tjs_int>(op), &value, param);
  hr = writeMember(0, membername, hint, &value, objthis);
  if (TJS_FAILED(hr)) return hr;
  // The result is filled only after the write succeeded, so a failed write leaves the caller's
  // result untouched.
  if (result) result->CopyRef(value);
  return TJS_S_OK;
}
tjs_error tTJSDispatch::applyOperationByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, const tTJSVariant* param,
                                            iTJSDispatch2* objthis) {
  return applyOperation(flag, NumberText(num).text, nullptr, result, param, objthis);
}

tjs_error tTJSDispatch::queryNativeInstance(tjs_uint32, tjs_int32, iTJSNativeInstance**) { return TJS_E_NOTIMPL; }
tjs_error tTJSDispatch::ClassInstanceInfo(tjs_uint32, tjs_uint, tTJSVariant*) { return TJS_E_NOTIMPL; }
tjs_error tTJSDispatch::reserved2() { return TJS_E_NOTIMPL; }
tjs_error tTJSDispatch::reserved3() { return TJS_E_NOTIMPL; }
