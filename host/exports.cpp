// The host's function exporter: one table from signature string to function, following the
// calling rule of abi/exporter.h (object first, by-value results constructed into storage
// passed right after it, references as pointers).
#include "host/exports.h"

#include <filesystem>
#include <new>
#include <string_view>
#include <unordered_map>

#include "host/platform/process.h"
#include "host/runtime/array_object.h"
#include "host/runtime/builtin_classes.h"
#include "host/runtime/dictionary_object.h"
#include "host/runtime/engine.h"
#include "host/runtime/narrow_text.h"
#include "host/runtime/number_text.h"
#include "host/runtime/plugin_native_class.h"
#include "host/runtime/script_error.h"
#include "host/runtime/variant_operations.h"

namespace host {
namespace {

using V = tTJSVariant;
using S = tTJSString;

// The unary plus turns a captureless lambda into a plain function pointer, so only captureless
// lambdas compile here. Each table entry therefore becomes an ordinary function whose parameters
// follow the calling rule: the object pointer comes first, and result storage for by-value returns
// comes right after it.
template <typename Lambda>
void* fn(Lambda lambda) {
  return reinterpret_cast<void*>(+lambda);
}

// ---- services too long for one table line ----------------------------------------------------

bool getCommandLine(const tjs_char* name, V* value) {
  // The return value says whether the option exists. value is written only when the option exists
  // and the caller passed a non-null pointer.
  std::optional<S> option = Engine::instance().option(S(name));
  if (option && value) *value = *option;
  return option.has_value();
}

// The returned pointer carries a reference that the caller must release. When there is no global
// object, null comes back and nothing is added.
iTJSDispatch2* getScriptDispatch() {
  iTJSDispatch2* global = Engine::instance().globalObject();
  if (global) global->AddRef();
  return global;
}

// A relative path is joined to the application path. For example, "data/a.tjs" becomes
// appPath/data/a.tjs. The error_code overload makes a missing or unreadable path come back false
// instead of throwing. Directories also give false.
bool isExistentStorage(const S* path) {
  std::filesystem::path file = platform::pathFromUtf8(path->toUtf8());
  if (file.is_relative()) file = platform::pathFromUtf8(Engine::instance().appPath().toUtf8()) / file;
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

// Only ASCII A to Z are folded; every other code unit is compared as it is. The result is -1, 0 or
// 1 from the first pair that still differs after folding. For example, "Abc" against "abD" folds
// to c against d and returns -1. "ab" against "abc" meets 0 against c and also returns -1.
tjs_int compareIgnoringCase(const tjs_char* a, const tjs_char* b) {
  auto lower = [](tjs_char c) { return c >= u'A' && c <= u'Z' ? static_cast<tjs_char>(c - u'A' + u'a') : c; };
  for (;; ++a, ++b) {
    tjs_char x = lower(*a), y = lower(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Copies up to and including the terminating zero and returns dest, so dest must hold the source
// length plus one.
tjs_char* copyText(tjs_char* dest, const tjs_char* source) {
  tjs_char* out = dest;
  while ((*out++ = *source++) != 0) {}
  return dest;
}

// Formats with integerToText, then copies the text and its terminator into dest, which must be
// large enough for the digits, any sign and the zero.
tjs_char* intToText(tjs_int value, tjs_char* dest) {
  std::u16string text = integerToText(value);
  return copyText(dest, text.c_str());
}

// Host arrays answer directly. Any other object must have a count member: TJS_MEMBERMUSTEXIST and
// checkResult turn a failed read into a script error that names count. The value is then narrowed
// from tTVInteger to tjs_int.
tjs_int arrayElementCount(iTJSDispatch2* object) {
  if (!object) throwError(S(u"null object access"));
  if (ArrayObject* array = asArray(object)) return array->count();
  V count;
  checkResult(object->readMember(TJS_MEMBERMUSTEXIST, u"count", nullptr, &count, object), S(u"count"));
  return static_cast<tjs_int>(count.AsInteger());
}

// The new instance is returned with the reference it was created with, which passes to the caller.
// The class gains a reference only when classOut is given, and the caller then owns that reference
// as well.
template <typename Instance>
iTJSDispatch2* createWithClass(Instance* instance, ClassObject* cls, iTJSDispatch2** classOut) {
  if (classOut) {
    cls->AddRef();
    *classOut = cls;
  }
  return instance;
}

// A null signature shows up as empty quotes in the message instead of being dereferenced.
void throwUnbound(const char* signature) {
  throwError(S::fromUtf8(std::string("the host does not export \"") + (signature ? signature : "") + "\""));
}

// The member is registered by name and flags only. The type-name text and the instance type that
// the export signature carries are accepted and ignored.
void registerNativeMember(tTJSNativeClass* cls, const tjs_char* name, iTJSDispatch2* member, const tjs_char*,
                          tTJSNativeInstanceType, tjs_uint32 flags) {
  registerNativeClassMember(pluginClassFrom(cls), name, member, flags);
}

// One exported function, keyed by the exact signature text a plug-in asks for, spacing included.
struct Export {
  const char* signature;
  void* function;
};

// clang-format off
const Export kExports[] = {
  {"tTJSVariant::tTJSVariant()", fn([](V* self) { new (self) V(); })},
  {"tTJSVariant::tTJSVariant(const tTJSVariant &)", fn([](V* self, const V* other) { new (self) V(*other); })},
  {"tTJSVariant::tTJSVariant(iTJSDispatch2 *,iTJSDispatch2 *)", fn([](V* self, iTJSDispatch2* o, iTJSDispatch2* t) { new (self) V(o, t); })},
  {"tTJSVariant::tTJSVariant(const tTJSString &)", fn([](V* self, const S* text) { new (self) V(*text); })},
  {"tTJSVariant::~ tTJSVariant()", fn([](V* self) { self->~V(); })},
  {"tTJSVariantType tTJSVariant::Type() const", fn([](const V* self) { return self->Type(); })},
  {"void tTJSVariant::Clear()", fn([](V* self) { self->Clear(); })},
  {"tTJSVariant & tTJSVariant::operator =(const tTJSVariant &)", fn([](V* self, const V* other) { return &(*self = *other); })},
  {"void tTJSVariant::CopyRef(const tTJSVariant &)", fn([](V* self, const V* other) { self->CopyRef(*other); })},
  {"tTJSVariant & tTJSVariant::operator =(const tTJSString &)", fn([](V* self, const S* text) { return &(*self = *text); })},
  {"tTJSVariant & tTJSVariant::operator =(const tjs_nchar *)", fn([](V* self, const tjs_nchar* text) { return &(*self = text); })},
  {"tTJSVariant & tTJSVariant::operator =(const tTVInteger)", fn([](V* self, tTVInteger value) { return &(*self = value); })},
  {"tTJSVariant & tTJSVariant::operator =(tjs_int32)", fn([](V* self, tjs_int32 value) { return &(*self = value); })},
  {"tTJSVariant & tTJSVariant::operator =(tjs_real)", fn([](V* self, tjs_real value) { return &(*self = value); })},
  {"tTJSVariant & tTJSVariant::operator =(tTJSVariantOctet *)", fn([](V* self, tTJSVariantOctet* octet) { return &(*self = octet); })},
  {"tTJSVariant & tTJSVariant::operator =(iTJSDispatch2 *)", fn([](V* self, iTJSDispatch2* object) { return &(*self = object); })},
  {"tTJSVariant::operator tTVInteger() const", fn([](const V* self) { return self->AsInteger(); })},
  {"tTJSVariant::operator tjs_int() const", fn([](const V* self) { return static_cast<tjs_int>(self->AsInteger()); })},
  {"tTJSVariant::operator tTVReal() const", fn([](const V* self) { return self->AsReal(); })},
  {"tTVReal tTJSVariant::AsReal() const", fn([](const V* self) { return self->AsReal(); })},
  {"tTJSVariant::operator bool() const", fn([](const V* self) { return self->AsBool(); })},
  {"iTJSDispatch2 * tTJSVariant::AsObjectNoAddRef() const", fn([](const V* self) { return self->AsObjectNoAddRef(); })},
  {"tTJSVariantClosure & tTJSVariant::AsObjectClosureNoAddRef() const", fn([](const V* self) { return const_cast<tTJSVariantClosure*>(&self->AsObjectClosureNoAddRef()); })},
  {"tTJSVariantClosure & tTJSVariant::AsObjectClosure()", fn([](V* self) { return &self->AsObjectClosure(); })},
  {"tTJSVariantString * tTJSVariant::AsStringNoAddRef() const", fn([](const V* self) { return self->AsStringNoAddRef(); })},
  {"tTJSVariantOctet * tTJSVariant::AsOctetNoAddRef() const", fn([](const V* self) { return self->AsOctetNoAddRef(); })},
  {"bool tTJSVariant::DiscernCompare(const tTJSVariant &) const", fn([](const V* self, const V* other) { return self->DiscernCompare(*other); })},
  {"bool tTJSVariant::NormalCompare(const tTJSVariant &) const", fn([](const V* self, const V* other) { return self->NormalCompare(*other); })},
  {"tTJSVariant tTJSVariant::operator +(const tTJSVariant &) const", fn([](const V* self, V* result, const V* rhs) { new (result) V(*self + *rhs); })},
  {"void * tTJSVariant::operator new [](size_t)", fn([](std::size_t bytes) { return V::operator new[](bytes); })},
  {"void tTJSVariant::operator delete [](void *)", fn([](void* storage) { V::operator delete[](storage); })},

  {"tTJSString::tTJSString()", fn([](S* self) { new (self) S(); })},
  {"tTJSString::tTJSString(const tTJSString &)", fn([](S* self, const S* other) { new (self) S(*other); })},
  {"tTJSString::tTJSString(const tjs_char *)", fn([](S* self, const tjs_char* text) { new (self) S(text); })},
  {"tTJSString::tTJSString(tjs_int)", fn([](S* self, tjs_int value) { new (self) S(value); })},
  {"tTJSString::tTJSString(const tTJSVariant &)", fn([](S* self, const V* value) { new (self) S(value->AsString()); })},
  {"tTJSString::~ tTJSString()", fn([](S* self) { self->~S(); })},
  {"tTJSString & tTJSString::operator =(const tTJSString &)", fn([](S* self, const S* other) { return &(*self = *other); })},
  {"const tjs_char * tTJSString::c_str() const", fn([](const S* self) { return self->c_str(); })},
  {"tjs_int tTJSString::GetLen() const", fn([](const S* self) { return self->GetLen(); })},
  {"void tTJSString::operator +=(const tTJSString &)", fn([](S* self, const S* tail) { *self += *tail; })},
  {"tTJSString tTJSString::operator +(const tTJSString &) const", fn([](const S* self, S* result, const S* tail) { new (result) S(*self + *tail); })},
  {"tTJSString ::operator +(const tjs_char *,const tTJSString &)", fn([](S* result, const tjs_char* head, const S* tail) { new (result) S(head + *tail); })},
  {"tjs_char * tTJSString::AllocBuffer(tjs_uint)", fn([](S* self, tjs_uint length) { return self->AllocBuffer(length); })},
  {"void tTJSString::FixLen()", fn([](S* self) { self->FixLen(); })},
  {"tjs_int tTJSString::GetNarrowStrLen() const", fn([](const S* self) { return self->GetNarrowStrLen(); })},
  {"void tTJSString::ToNarrowStr(tjs_nchar *,tjs_int) const", fn([](const S* self, tjs_nchar* dest, tjs_int max) { self->ToNarrowStr(dest, max); })},
  {"tTJSVariantString::operator const tjs_char *() const", fn([](const tTJSVariantString* self) { return self ? self->c_str() : u""; })},
  {"tjs_int tTJSVariantString::GetLength() const", fn([](const tTJSVariantString* self) { return self ? self->GetLength() : 0; })},

  {"tTJSVariantOctet * ::TJSAllocVariantOctet(const tjs_uint8 *,tjs_uint)", fn([](const tjs_uint8* data, tjs_uint length) { return tTJSVariantOctet::create(data, length); })},
  {"tTJSVariantOctet * ::TJSAllocVariantOctet(const tjs_uint8 *,tjs_uint,const tjs_uint8 *,tjs_uint)", fn([](const tjs_uint8* a, tjs_uint na, const tjs_uint8* b, tjs_uint nb) { return tTJSVariantOctet::create(a, na, b, nb); })},
  {"void ::TJSDeallocVariantOctet(tTJSVariantOctet *)", fn([](tTJSVariantOctet* octet) { if (octet) octet->Release(); })},
  {"const tjs_uint8 * tTJSVariantOctet::GetData() const", fn([](const tTJSVariantOctet* self) { return self->GetData(); })},
  {"tjs_uint tTJSVariantOctet::GetLength() const", fn([](const tTJSVariantOctet* self) { return self->GetLength(); })},
  {"void tTJSVariantOctet::AddRef()", fn([](tTJSVariantOctet* self) { self->AddRef(); })},
  {"void tTJSVariantOctet::Release()", fn([](tTJSVariantOctet* self) { self->Release(); })},
  {"tTJSString ::TJSOctetToListString(const tTJSVariantOctet *)", fn([](S* result, const tTJSVariantOctet* octet) { new (result) S(TJSOctetToListString(octet)); })},

  {"void ::TVPAddLog(const ttstr &)", fn([](const S* line) { Engine::instance().log(*line); })},
  {"bool ::TVPGetCommandLine(const tjs_char *,tTJSVariant *)", fn(getCommandLine)},
  {"iTJSDispatch2 * ::TVPGetScriptDispatch()", fn(getScriptDispatch)},
  {"void ::TVPExecuteExpression(const ttstr &,tTJSVariant *)", fn([](const S* text, V* result) { Engine::instance().scriptExecutor().executeExpression(*text, result); })},
  {"void ::TVPExecuteStorage(const ttstr &,tTJSVariant *,bool,const tjs_char *)", fn([](const S* path, V* result, bool isExpression, const tjs_char* mode) { Engine::instance().scriptExecutor().executeStorage(*path, result, isExpression, mode); })},
  {"bool ::TVPIsExistentStorage(const ttstr &)", fn(isExistentStorage)},
  {"ttstr ::TVPGetAppPath()", fn([](S* result) { new (result) S(Engine::instance().appPath()); })},
  {"ttstr ::TVPFormatMessage(const tjs_char *,const ttstr &)", fn([](S* result, const tjs_char* format, const S* p1) { new (result) S(formatMessage(format, *p1)); })},
  {"ttstr ::TVPFormatMessage(const tjs_char *,const ttstr &,const ttstr &)", fn([](S* result, const tjs_char* format, const S* p1, const S* p2) { new (result) S(formatMessage(format, *p1, *p2)); })},
  {"void ::TVPThrowExceptionMessage(const tjs_char *)", fn([](const tjs_char* message) { throwError(S(message)); })},
  {"void ::TJSThrowNullAccess()", fn([] { throwError(S(u"null object access")); })},
  {"void ::TVPThrowPluginUnboundFunctionError(const char *)", fn(throwUnbound)},
  {"void ::TVPGetRandomBits128(void *)", fn([](void* bits) { Engine::instance().randomBits128(bits); })},
  {"tjs_int ::TJS_stricmp(const tjs_char *,const tjs_char *)", fn(compareIgnoringCase)},
  {"tjs_char * ::TJS_strcpy(tjs_char *,const tjs_char *)", fn(copyText)},
  {"tjs_char * ::TJS_int_to_str(tjs_int,tjs_char *)", fn(intToText)},
  {"void ::TJSDoVariantOperation(tjs_int,tTJSVariant &,const tTJSVariant *)", fn([](tjs_int op, V* target, const V* operand) { doVariantOperation(static_cast<tjs_uint32>(op), *target, operand); })},
  {"tjs_int ::TJSGetArrayElementCount(iTJSDispatch2 *)", fn(arrayElementCount)},
  {"iTJSDispatch2 * ::TJSCreateArrayObject(iTJSDispatch2 * *)", fn([](iTJSDispatch2** cls) { return createWithClass(ArrayObject::create(), arrayClass(), cls); })},
  {"iTJSDispatch2 * ::TJSCreateDictionaryObject(iTJSDispatch2 * *)", fn([](iTJSDispatch2** cls) { return createWithClass(DictionaryObject::create(), dictionaryClass(), cls); })},

  {"tTJSNativeClassForPlugin * ::TJSCreateNativeClassForPlugin(const ttstr &,tTJSCreateNativeInstance)", fn([](const S* name, tTJSCreateNativeInstance factory) { return PluginClassObject::create(*name, factory)->facade(); })},
  {"tjs_int32 ::TJSRegisterNativeClass(const tjs_char *)", fn([](const tjs_char* name) { return registerNativeClassName(name ? name : u""); })},
  {"void ::TJSNativeClassSetClassID(tTJSNativeClass *,tjs_int32)", fn([](tTJSNativeClass* cls, tjs_int32 id) { pluginClassFrom(cls).setClassId(id); })},
  {"tTJSNativeClassMethod * ::TJSCreateNativeClassConstructor(tTJSNativeClassMethodCallback)", fn([](tTJSNativeClassMethodCallback callback) { return PluginMethod::create(callback, true)->facade(); })},
  {"tTJSNativeClassMethod * ::TJSCreateNativeClassMethod(tTJSNativeClassMethodCallback)", fn([](tTJSNativeClassMethodCallback callback) { return PluginMethod::create(callback)->facade(); })},
  {"tTJSNativeClassProperty * ::TJSCreateNativeClassProperty(tTJSNativeClassPropertyGetCallback,tTJSNativeClassPropertySetCallback)", fn([](tTJSNativeClassPropertyGetCallback get, tTJSNativeClassPropertySetCallback set) { return PluginProperty::create(get, set)->facade(); })},
  {"void ::TJSNativeClassRegisterNCM(tTJSNativeClass *,const tjs_char *,iTJSDispatch2 *,const tjs_char *,tTJSNativeInstanceType,tjs_uint32)", fn(registerNativeMember)},
};
// clang-format on

const std::unordered_map<std::string_view, void*>& exportIndex() {
  // Built once, on first use. The string_view keys point into the string literals of kExports,
  // which live as long as the program. emplace keeps the first entry if a signature appears twice.
  static const std::unordered_map<std::string_view, void*> index = [] {
    std::unordered_map<std::string_view, void*> built;
    for (const Export& entry : kExports) built.emplace(entry.signature, entry.function);
    return built;
  }();
  return index;
}

// Both queries fill every slot, storing null for an unknown name, and keep going after a miss.
// They return true only when every name was found, so a caller can tell a partial result from a
// complete one.
class FunctionExporter : public iTVPFunctionExporter {
 public:
  bool QueryFunctions(const tjs_char** name, void** function, tjs_uint count) override {
    bool all = true;
    for (tjs_uint i = 0; i < count; ++i) {
      // Wide names are converted to UTF-8 for the lookup. A null name becomes empty text, which no
      // entry in kExports has, so its slot ends up null.
      std::string narrow = toUtf8(name[i] ? std::u16string_view(name[i]) : std::u16string_view());
      function[i] = findExportedFunction(narrow.c_str());
      all = all && function[i];
    }
    return all;
  }
  bool QueryFunctionsByNarrowString(const char** name, void** function, tjs_uint count) override {
    bool all = true;
    for (tjs_uint i = 0; i < count; ++i) {
      function[i] = findExportedFunction(name[i]);
      all = all && function[i];
    }
    return all;
  }
};

}  // namespace

// A null signature finds nothing. Otherwise the lookup needs an exact byte match, so a signature
// that differs only in spacing, such as a missing space before a parenthesis, returns null.
void* findExportedFunction(const char* signature) {
  if (!signature) return nullptr;
  auto found = exportIndex().find(signature);
  return found == exportIndex().end() ? nullptr : found->second;
}

// One exporter for the whole process, created on first use. It holds no state and only reads the
// shared index.
iTVPFunctionExporter& functionExporter() {
  static FunctionExporter exporter;
  return exporter;
}

}  // namespace host
