// The plug-in's only door to the host: every host function, named once by its signature string.
//
// Each wrapper resolves its function on first use through importHostFunction and keeps the
// address for the life of the process; a function the host lacks raises the host's
// unbound-function error at that first use. The calling rule is the one in abi/exporter.h:
// members take their object first, by-value host results are constructed into storage passed
// right after it. Porting the plug-in to another host means rewriting this file.
#pragma once

#include <cstddef>

#include "abi/dispatch.h"
#include "abi/exporter.h"
#include "abi/native_class.h"

namespace vornex::imports {

// Stores the exporter V2Link received; every later import goes through it.
void setExporter(iTVPFunctionExporter* exporter);

// Address of the host function with this signature; never null (raises the host's
// unbound-function error instead).
void* importHostFunction(const char* signature);

// The cache belongs to the caller, normally a function-local static. It is filled on the first
// call and returned unchanged afterwards. Since importHostFunction never returns null, a null
// cache only means "not yet looked up", and a failed lookup throws before the cache is written, so
// a later call tries again.
template <typename Fn>
Fn resolveOnce(Fn& cache, const char* signature) {
  if (!cache) cache = reinterpret_cast<Fn>(importHostFunction(signature));
  return cache;
}

// Declares a static pointer of the given C++ type, then a local fn holding the resolved address.
// As the static sits inside an inline function of this header, each wrapper's cache is one object
// shared by every translation unit. The listed types must match the host's real parameters, object
// pointer first.
#define VORNEX_HOST_FUNCTION(signature, Ret, ...) \
  static Ret (*cached)(__VA_ARGS__) = nullptr;    \
  auto fn = ::vornex::imports::resolveOnce(cached, signature)

// Signatures stay whole on one line each, so that a search for one finds it.
// clang-format off
// ---- variants --------------------------------------------------------------------------------
inline void variantConstruct(tTJSVariant* self) {
  // A constructor does not release an earlier value, so self must point at storage that holds no
  // live variant.
  VORNEX_HOST_FUNCTION("tTJSVariant::tTJSVariant()", void, tTJSVariant*);
  fn(self);
}
inline void variantConstructCopy(tTJSVariant* self, const tTJSVariant* other) {
  VORNEX_HOST_FUNCTION("tTJSVariant::tTJSVariant(const tTJSVariant &)", void, tTJSVariant*, const tTJSVariant*);
  fn(self, other);
}
inline void variantConstructObject(tTJSVariant* self, iTJSDispatch2* object, iTJSDispatch2* context) {
  // The second pointer becomes the closure's context (ObjThis), which closureThis prefers over the
  // object when it is not null.
  VORNEX_HOST_FUNCTION("tTJSVariant::tTJSVariant(iTJSDispatch2 *,iTJSDispatch2 *)", void, tTJSVariant*,
                       iTJSDispatch2*, iTJSDispatch2*);
  fn(self, object, context);
}
inline void variantConstructString(tTJSVariant* self, const tTJSString* text) {
  VORNEX_HOST_FUNCTION("tTJSVariant::tTJSVariant(const tTJSString &)", void, tTJSVariant*, const tTJSString*);
  fn(self, text);
}
inline void variantDestruct(tTJSVariant* self) {
  // Lookup is by exact text, so the space after "~" belongs to the signature. Altering it makes
  // the lookup fail and raise the unbound-function error.
  VORNEX_HOST_FUNCTION("tTJSVariant::~ tTJSVariant()", void, tTJSVariant*);
  fn(self);
}
inline tTJSVariantType variantType(const tTJSVariant* self) {
  VORNEX_HOST_FUNCTION("tTJSVariantType tTJSVariant::Type() const", tTJSVariantType, const tTJSVariant*);
  return fn(self);
}
inline void variantClear(tTJSVariant* self) {
  VORNEX_HOST_FUNCTION("void tTJSVariant::Clear()", void, tTJSVariant*);
  fn(self);
}
inline void variantAssign(tTJSVariant* self, const tTJSVariant* other) {
  // The host's operator= returns a reference, received here as a pointer; the wrapper discards it
  // and returns nothing.
  VORNEX_HOST_FUNCTION("tTJSVariant & tTJSVariant::operator =(const tTJSVariant &)", tTJSVariant*,
                       tTJSVariant*, const tTJSVariant*);
  fn(self, other);
}
inline void variantCopyRef(tTJSVariant* self, const tTJSVariant* other) {
  VORNEX_HOST_FUNCTION("void tTJSVariant::CopyRef(const tTJSVariant &)", void, tTJSVariant*, const tTJSVariant*);
  fn(self, other);
}
inline void variantAssignString(tTJSVariant* self, const tTJSString* text) {
  VORNEX_HOST_FUNCTION("tTJSVariant & tTJSVariant::operator =(const tTJSString &)", tTJSVariant*, tTJSVariant*,
                       const tTJSString*);
  fn(self, text);
}
inline void variantAssignNarrow(tTJSVariant* self, const tjs_nchar* text) {
  VORNEX_HOST_FUNCTION("tTJSVariant & tTJSVariant::operator =(const tjs_nchar *)", tTJSVariant*, tTJSVariant*,
                       const tjs_nchar*);
  fn(self, text);
}
inline void variantAssignInteger(tTJSVariant* self, tTVInteger value) {
  // The signature text alone picks the overload: tTVInteger here, tjs_int32 and tjs_real in the
  // next two wrappers.
  VORNEX_HOST_FUNCTION("tTJSVariant & tTJSVariant::operator =(const tTVInteger)", tTJSVariant*, tTJSVariant*,
                       tTVInteger);
  fn(self, value);
}
inline void variantAssignInt32(tTJSVariant* self, tjs_int32 value) {
  VORNEX_HOST_FUNCTION("tTJSVariant & tTJSVariant::operator =(tjs_int32)", tTJSVariant*, tTJSVariant*, tjs_int32);
  fn(self, value);
}
inline void variantAssignReal(tTJSVariant* self, tjs_real value) {
  VORNEX_HOST_FUNCTION("tTJSVariant & tTJSVariant::operator =(tjs_real)", tTJSVariant*, tTJSVariant*, tjs_real);
  fn(self, value);
}
// The variant takes its own reference to the octet.
inline void variantAssignOctet(tTJSVariant* self, tTJSVariantOctet* octet) {
  VORNEX_HOST_FUNCTION("tTJSVariant & tTJSVariant::operator =(tTJSVariantOctet *)", tTJSVariant*, tTJSVariant*,
                       tTJSVariantOctet*);
  fn(self, octet);
}
// The variant holds `object` with a null context and takes its own reference.
inline void variantAssignObject(tTJSVariant* self, iTJSDispatch2* object) {
  VORNEX_HOST_FUNCTION("tTJSVariant & tTJSVariant::operator =(iTJSDispatch2 *)", tTJSVariant*, tTJSVariant*,
                       iTJSDispatch2*);
  fn(self, object);
}
inline tTVInteger variantToInteger(const tTJSVariant* self) {
  // The host converts whatever type the variant holds; what a non-numeric value gives is the
  // host's rule, not this wrapper's.
  VORNEX_HOST_FUNCTION("tTJSVariant::operator tTVInteger() const", tTVInteger, const tTJSVariant*);
  return fn(self);
}
inline tjs_int variantToInt(const tTJSVariant* self) {
  VORNEX_HOST_FUNCTION("tTJSVariant::operator tjs_int() const", tjs_int, const tTJSVariant*);
  return fn(self);
}
inline tTVReal variantToReal(const tTJSVariant* self) {
  VORNEX_HOST_FUNCTION("tTJSVariant::operator tTVReal() const", tTVReal, const tTJSVariant*);
  return fn(self);
}
inline tTVReal variantAsReal(const tTJSVariant* self) {
  VORNEX_HOST_FUNCTION("tTVReal tTJSVariant::AsReal() const", tTVReal, const tTJSVariant*);
  return fn(self);
}
inline bool variantToBool(const tTJSVariant* self) {
  VORNEX_HOST_FUNCTION("tTJSVariant::operator bool() const", bool, const tTJSVariant*);
  return fn(self);
}
// Raises a host error when the variant does not hold an object.
inline iTJSDispatch2* variantAsObjectNoAddRef(const tTJSVariant* self) {
  // No reference is added. The pointer is usable only while the variant keeps its object, and the
  // caller must not Release it.
  VORNEX_HOST_FUNCTION("iTJSDispatch2 * tTJSVariant::AsObjectNoAddRef() const", iTJSDispatch2*,
                       const tTJSVariant*);
  return fn(self);
}
inline tTJSVariantClosure* variantAsObjectClosureNoAddRef(const tTJSVariant* self) {
  // Also borrowed. The closure carries both the object and its context, which closureThis in
  // call_target.h chooses between.
  VORNEX_HOST_FUNCTION("tTJSVariantClosure & tTJSVariant::AsObjectClosureNoAddRef() const", tTJSVariantClosure*,
                       const tTJSVariant*);
  return fn(self);
}
inline tTJSVariantOctet* variantAsOctetNoAddRef(const tTJSVariant* self) {
  // Borrowed like the object form. Keep the variant alive, or take a HeldReference share, while
  // reading the octet's data.
  VORNEX_HOST_FUNCTION("tTJSVariantOctet * tTJSVariant::AsOctetNoAddRef() const", tTJSVariantOctet*,
                       const tTJSVariant*);
  return fn(self);
}
inline bool variantDiscernCompare(const tTJSVariant* self, const tTJSVariant* other) {
  VORNEX_HOST_FUNCTION("bool tTJSVariant::DiscernCompare(const tTJSVariant &) const", bool, const tTJSVariant*,
                       const tTJSVariant*);
  return fn(self, other);
}
inline bool variantNormalCompare(const tTJSVariant* self, const tTJSVariant* other) {
  // DiscernCompare and NormalCompare are the host's two equality rules. V2Link uses NormalCompare
  // to test the verbose option against "yes".
  VORNEX_HOST_FUNCTION("bool tTJSVariant::NormalCompare(const tTJSVariant &) const", bool, const tTJSVariant*,
                       const tTJSVariant*);
  return fn(self, other);
}
// Raw storage for `count` variants from the host's variant allocator (not constructed).
inline void* variantArrayAllocate(std::size_t bytes) {
  // Storage from here goes back through variantArrayFree below, so allocation and release both use
  // the host's allocator.
  VORNEX_HOST_FUNCTION("void * tTJSVariant::operator new [](size_t)", void*, std::size_t);
  return fn(bytes);
}
inline void variantArrayFree(void* storage) {
  VORNEX_HOST_FUNCTION("void tTJSVariant::operator delete [](void *)", void, void*);
  fn(storage);
}

// ---- strings ---------------------------------------------------------------------------------
inline void stringConstruct(tTJSString* self) {
  VORNEX_HOST_FUNCTION("tTJSString::tTJSString()", void, tTJSString*);
  fn(self);
}
inline void stringConstructCopy(tTJSString* self, const tTJSString* other) {
  VORNEX_HOST_FUNCTION("tTJSString::tTJSString(const tTJSString &)", void, tTJSString*, const tTJSString*);
  fn(self, other);
}
// A null text gives the empty string.
inline void stringConstructText(tTJSString* self, const tjs_char* text) {
  // Like the variant constructors, this writes into storage that holds no string yet.
  VORNEX_HOST_FUNCTION("tTJSString::tTJSString(const tjs_char *)", void, tTJSString*, const tjs_char*);
  fn(self, text);
}
// Decimal text of the integer.
inline void stringConstructInt(tTJSString* self, tjs_int value) {
  VORNEX_HOST_FUNCTION("tTJSString::tTJSString(tjs_int)", void, tTJSString*, tjs_int);
  fn(self, value);
}
// The variant's value converted to text.
inline void stringConstructVariant(tTJSString* self, const tTJSVariant* value) {
  VORNEX_HOST_FUNCTION("tTJSString::tTJSString(const tTJSVariant &)", void, tTJSString*, const tTJSVariant*);
  fn(self, value);
}
inline void stringDestruct(tTJSString* self) {
  VORNEX_HOST_FUNCTION("tTJSString::~ tTJSString()", void, tTJSString*);
  fn(self);
}
inline void stringAssign(tTJSString* self, const tTJSString* other) {
  VORNEX_HOST_FUNCTION("tTJSString & tTJSString::operator =(const tTJSString &)", tTJSString*, tTJSString*,
                       const tTJSString*);
  fn(self, other);
}
// Never null: the empty string gives "".
inline const tjs_char* stringText(const tTJSString* self) {
  VORNEX_HOST_FUNCTION("const tjs_char * tTJSString::c_str() const", const tjs_char*, const tTJSString*);
  return fn(self);
}
inline tjs_int stringLength(const tTJSString* self) {
  // Length in tjs_char units, not counting the terminator.
  VORNEX_HOST_FUNCTION("tjs_int tTJSString::GetLen() const", tjs_int, const tTJSString*);
  return fn(self);
}
inline void stringAppend(tTJSString* self, const tTJSString* tail) {
  VORNEX_HOST_FUNCTION("void tTJSString::operator +=(const tTJSString &)", void, tTJSString*, const tTJSString*);
  fn(self, tail);
}
// Makes room for `length` units plus a terminator; FixLen then reads the length back.
inline tjs_char* stringAllocBuffer(tTJSString* self, tjs_uint length) {
  // Example: AllocBuffer(s, 5), write five units such as "hello", then FixLen before any other use
  // of s.
  VORNEX_HOST_FUNCTION("tjs_char * tTJSString::AllocBuffer(tjs_uint)", tjs_char*, tTJSString*, tjs_uint);
  return fn(self, length);
}
inline void stringFixLen(tTJSString* self) {
  VORNEX_HOST_FUNCTION("void tTJSString::FixLen()", void, tTJSString*);
  fn(self);
}
// Bytes of the narrow form, without terminator; -1 when the text has none.
inline tjs_int stringNarrowLength(const tTJSString* self) {
  // Check for -1 before sizing a buffer. A result of 5 needs 6 bytes for stringToNarrow with max
  // 5.
  VORNEX_HOST_FUNCTION("tjs_int tTJSString::GetNarrowStrLen() const", tjs_int, const tTJSString*);
  return fn(self);
}
// Writes at most `max` narrow characters and a terminator.
inline void stringToNarrow(const tTJSString* self, tjs_nchar* dest, tjs_int max) {
  // dest must hold max + 1 bytes, the last for the terminator.
  VORNEX_HOST_FUNCTION("void tTJSString::ToNarrowStr(tjs_nchar *,tjs_int) const", void, const tTJSString*,
                       tjs_nchar*, tjs_int);
  fn(self, dest, max);
}

// ---- octets ----------------------------------------------------------------------------------
// A new octet holding one reference for the caller.
inline tTJSVariantOctet* octetAllocate(const tjs_uint8* data, tjs_uint length) {
  VORNEX_HOST_FUNCTION("tTJSVariantOctet * ::TJSAllocVariantOctet(const tjs_uint8 *,tjs_uint)", tTJSVariantOctet*,
                       const tjs_uint8*, tjs_uint);
  return fn(data, length);
}
inline tTJSVariantOctet* octetAllocateJoined(const tjs_uint8* first, tjs_uint firstLength,
                                             const tjs_uint8* second, tjs_uint secondLength) {
  // The new octet holds firstLength + secondLength bytes, the first range then the second: lengths
  // 3 and 4 give 7.
  VORNEX_HOST_FUNCTION(
      "tTJSVariantOctet * ::TJSAllocVariantOctet(const tjs_uint8 *,tjs_uint,const tjs_uint8 *,tjs_uint)",
      tTJSVariantOctet*, const tjs_uint8*, tjs_uint, const tjs_uint8*, tjs_uint);
  return fn(first, firstLength, second, secondLength);
}
inline const tjs_uint8* octetData(const tTJSVariantOctet* self) {
  // Points into the octet's own storage, valid only while some reference to the octet is held.
  VORNEX_HOST_FUNCTION("const tjs_uint8 * tTJSVariantOctet::GetData() const", const tjs_uint8*,
                       const tTJSVariantOctet*);
  return fn(self);
}
inline tjs_uint octetLength(const tTJSVariantOctet* self) {
  VORNEX_HOST_FUNCTION("tjs_uint tTJSVariantOctet::GetLength() const", tjs_uint, const tTJSVariantOctet*);
  return fn(self);
}
inline void octetAddRef(tTJSVariantOctet* self) {
  // This and octetRelease are what HeldReference<tTJSVariantOctet> calls, so octets follow the
  // same adopt and share rules as objects.
  VORNEX_HOST_FUNCTION("void tTJSVariantOctet::AddRef()", void, tTJSVariantOctet*);
  fn(self);
}
inline void octetRelease(tTJSVariantOctet* self) {
  VORNEX_HOST_FUNCTION("void tTJSVariantOctet::Release()", void, tTJSVariantOctet*);
  fn(self);
}
// Two lower-case hex digits per byte, 16 bytes a line.
inline void octetToListString(tTJSString* result, const tTJSVariantOctet* octet) {
  // A host function returning ttstr by value takes the result's storage as its first argument, per
  // the calling rule above. getAppPath and both formatMessage forms do the same.
  VORNEX_HOST_FUNCTION("tTJSString ::TJSOctetToListString(const tTJSVariantOctet *)", void, tTJSString*,
                       const tTJSVariantOctet*);
  fn(result, octet);
}

// ---- engine services -------------------------------------------------------------------------
inline void addLog(const tTJSString* line) {
  VORNEX_HOST_FUNCTION("void ::TVPAddLog(const ttstr &)", void, const tTJSString*);
  fn(line);
}
// True when the option exists; its value goes to `value`.
inline bool getCommandLine(const tjs_char* name, tTJSVariant* value) {
  // Option names carry their leading hyphen, as in "-vornex-verbose".
  VORNEX_HOST_FUNCTION("bool ::TVPGetCommandLine(const tjs_char *,tTJSVariant *)", bool, const tjs_char*,
                       tTJSVariant*);
  return fn(name, value);
}
// The global object, with one reference for the caller.
inline iTJSDispatch2* getScriptDispatch() {
  // Callers should adopt, never share, the result. entry_points.cpp relies on this to keep the
  // global object's count balanced.
  VORNEX_HOST_FUNCTION("iTJSDispatch2 * ::TVPGetScriptDispatch()", iTJSDispatch2*);
  return fn();
}
inline void executeExpression(const tTJSString* text, tTJSVariant* result) {
  // A null result pointer discards the value; runScriptText in entry_points.cpp passes null.
  VORNEX_HOST_FUNCTION("void ::TVPExecuteExpression(const ttstr &,tTJSVariant *)", void, const tTJSString*,
                       tTJSVariant*);
  fn(text, result);
}
inline void executeStorage(const tTJSString* path, tTJSVariant* result, bool isExpression,
                           const tjs_char* modeText) {
  // result and modeText may be null and isExpression false, as runHookScript passes them.
  VORNEX_HOST_FUNCTION("void ::TVPExecuteStorage(const ttstr &,tTJSVariant *,bool,const tjs_char *)", void,
                       const tTJSString*, tTJSVariant*, bool, const tjs_char*);
  fn(path, result, isExpression, modeText);
}
inline bool isExistentStorage(const tTJSString* path) {
  VORNEX_HOST_FUNCTION("bool ::TVPIsExistentStorage(const ttstr &)", bool, const tTJSString*);
  return fn(path);
}
inline void getAppPath(tTJSString* result) {
  VORNEX_HOST_FUNCTION("ttstr ::TVPGetAppPath()", void, tTJSString*);
  fn(result);
}
inline void formatMessage(tTJSString* result, const tjs_char* format, const tTJSString* p1) {
  VORNEX_HOST_FUNCTION("ttstr ::TVPFormatMessage(const tjs_char *,const ttstr &)", void, tTJSString*,
                       const tjs_char*, const tTJSString*);
  fn(result, format, p1);
}
inline void formatMessage(tTJSString* result, const tjs_char* format, const tTJSString* p1,
                          const tTJSString* p2) {
  VORNEX_HOST_FUNCTION("ttstr ::TVPFormatMessage(const tjs_char *,const ttstr &,const ttstr &)", void,
                       tTJSString*, const tjs_char*, const tTJSString*, const tTJSString*);
  fn(result, format, p1, p2);
}
[[noreturn]] inline void throwExceptionMessage(const tjs_char* message) {
  // The host raises a script exception here and does not come back.
  VORNEX_HOST_FUNCTION("void ::TVPThrowExceptionMessage(const tjs_char *)", void, const tjs_char*);
  fn(message);
  // Marks this point as unreachable to the compiler, matching [[noreturn]], so callers need no
  // code after the call.
  __builtin_unreachable();
}
[[noreturn]] inline void throwNullAccess() {
  VORNEX_HOST_FUNCTION("void ::TJSThrowNullAccess()", void);
  fn();
  __builtin_unreachable();
}
inline void getRandomBits128(void* sixteenBytes) {
  // The buffer must hold at least 16 bytes.
  VORNEX_HOST_FUNCTION("void ::TVPGetRandomBits128(void *)", void, void*);
  fn(sixteenBytes);
}
inline tjs_int compareIgnoringCase(const tjs_char* a, const tjs_char* b) {
  // Compares two terminated strings without regard to letter case, in the manner of the C stricmp
  // family: zero means equal.
  VORNEX_HOST_FUNCTION("tjs_int ::TJS_stricmp(const tjs_char *,const tjs_char *)", tjs_int, const tjs_char*,
                       const tjs_char*);
  return fn(a, b);
}
// Writes the decimal text of `value` into `dest` (room for 12 units); returns dest.
inline tjs_char* intToText(tjs_int value, tjs_char* dest) {
  // NumberText in dispatch_base.cpp gives this sixteen units.
  VORNEX_HOST_FUNCTION("tjs_char * ::TJS_int_to_str(tjs_int,tjs_char *)", tjs_char*, tjs_int, tjs_char*);
  return fn(value, dest);
}
// target = target <op> operand, with the script engine's operator semantics.
inline void doVariantOperation(tjs_int op, tTJSVariant* target, const tTJSVariant* operand) {
  // op is a TJS_OP_* code, as applyOperation passes flag & TJS_OP_MASK. operand may be null only
  // for increment and decrement.
  VORNEX_HOST_FUNCTION("void ::TJSDoVariantOperation(tjs_int,tTJSVariant &,const tTJSVariant *)", void, tjs_int,
                       tTJSVariant*, const tTJSVariant*);
  fn(op, target, operand);
}
inline tjs_int getArrayElementCount(iTJSDispatch2* array) {
  // Takes the Array object itself, not a variant holding it.
  VORNEX_HOST_FUNCTION("tjs_int ::TJSGetArrayElementCount(iTJSDispatch2 *)", tjs_int, iTJSDispatch2*);
  return fn(array);
}
// A new Array (one reference for the caller); *classOut, if given, receives the class object.
inline iTJSDispatch2* createArrayObject(iTJSDispatch2** classOut) {
  // Pass null when the class object is not wanted. The new array's reference is the caller's to
  // adopt or release.
  VORNEX_HOST_FUNCTION("iTJSDispatch2 * ::TJSCreateArrayObject(iTJSDispatch2 * *)", iTJSDispatch2*,
                       iTJSDispatch2**);
  return fn(classOut);
}
inline iTJSDispatch2* createDictionaryObject(iTJSDispatch2** classOut) {
  VORNEX_HOST_FUNCTION("iTJSDispatch2 * ::TJSCreateDictionaryObject(iTJSDispatch2 * *)", iTJSDispatch2*,
                       iTJSDispatch2**);
  return fn(classOut);
}

// ---- native classes --------------------------------------------------------------------------
// A new class object (one reference for the caller) whose instances get a native instance
// from `factory`.
inline tTJSNativeClassForPlugin* createNativeClass(const tTJSString* name, tTJSCreateNativeInstance factory) {
  VORNEX_HOST_FUNCTION("tTJSNativeClassForPlugin * ::TJSCreateNativeClassForPlugin(const ttstr &,tTJSCreateNativeInstance)",
                       tTJSNativeClassForPlugin*, const tTJSString*, tTJSCreateNativeInstance);
  return fn(name, factory);
}
inline tjs_int32 registerNativeClass(const tjs_char* name) {
  // The returned id is what setNativeClassId stores on a class, so this call comes before it.
  VORNEX_HOST_FUNCTION("tjs_int32 ::TJSRegisterNativeClass(const tjs_char *)", tjs_int32, const tjs_char*);
  return fn(name);
}
inline void setNativeClassId(tTJSNativeClass* nativeClass, tjs_int32 classId) {
  VORNEX_HOST_FUNCTION("void ::TJSNativeClassSetClassID(tTJSNativeClass *,tjs_int32)", void, tTJSNativeClass*,
                       tjs_int32);
  fn(nativeClass, classId);
}
inline tTJSNativeClassMethod* createNativeConstructor(tTJSNativeClassMethodCallback callback) {
  // This and the next two wrap plug-in callbacks as member objects for registerNativeMember: a
  // constructor, a method, or a property with a getter and a setter.
  VORNEX_HOST_FUNCTION("tTJSNativeClassMethod * ::TJSCreateNativeClassConstructor(tTJSNativeClassMethodCallback)",
                       tTJSNativeClassMethod*, tTJSNativeClassMethodCallback);
  return fn(callback);
}
inline tTJSNativeClassMethod* createNativeMethod(tTJSNativeClassMethodCallback callback) {
  VORNEX_HOST_FUNCTION("tTJSNativeClassMethod * ::TJSCreateNativeClassMethod(tTJSNativeClassMethodCallback)",
                       tTJSNativeClassMethod*, tTJSNativeClassMethodCallback);
  return fn(callback);
}
inline tTJSNativeClassProperty* createNativeProperty(tTJSNativeClassPropertyGetCallback getter,
                                                     tTJSNativeClassPropertySetCallback setter) {
  VORNEX_HOST_FUNCTION(
      "tTJSNativeClassProperty * ::TJSCreateNativeClassProperty(tTJSNativeClassPropertyGetCallback,tTJSNativeClassPropertySetCallback)",
      tTJSNativeClassProperty*, tTJSNativeClassPropertyGetCallback, tTJSNativeClassPropertySetCallback);
  return fn(getter, setter);
}
// Stores `member` in the class under `name`; the class takes its own reference.
inline void registerNativeMember(tTJSNativeClass* nativeClass, const tjs_char* name, iTJSDispatch2* member,
                                 const tjs_char* className, tTJSNativeInstanceType kind, tjs_uint32 flags) {
  VORNEX_HOST_FUNCTION(
      "void ::TJSNativeClassRegisterNCM(tTJSNativeClass *,const tjs_char *,iTJSDispatch2 *,const tjs_char *,tTJSNativeInstanceType,tjs_uint32)",
      void, tTJSNativeClass*, const tjs_char*, iTJSDispatch2*, const tjs_char*, tTJSNativeInstanceType, tjs_uint32);
  fn(nativeClass, name, member, className, kind, flags);
}

// clang-format on
#undef VORNEX_HOST_FUNCTION

}  // namespace vornex::imports
