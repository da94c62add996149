// Digest: a stateless class whose static methods hash one whole string or octet per call.
#include "digest/digest_class.h"

#include <new>
#include <optional>
#include <string>

#include "digest/hex_digest.h"
#include "plugin/argument_reader.h"
#include "plugin/host_imports.h"
#include "plugin/messages.h"
#include "plugin/native_class_builder.h"
#include "plugin/native_instance.h"
#include "plugin/string_to_octet.h"

// The instance type is empty: Digest objects hold no state, and all hashing happens in static
// methods.
class tjse_NativeInstanceClass_Digest : public tTJSNativeInstance {};

namespace vornex {
namespace {

NativeClassId digestClassId;

using HexDigest = std::optional<std::string> (*)(const tjs_uint8* bytes, std::size_t count);

// The nothrow form returns null on a failed allocation instead of throwing.
iTJSNativeInstance* newDigestInstance() { return new (std::nothrow) tjse_NativeInstanceClass_Digest(); }

// The constructor and finalize accept any arguments and do nothing.
tjs_error doNothing(tTJSVariant*, tjs_int, tTJSVariant**, iTJSDispatch2*) { return TJS_S_OK; }

// Digest.xxx(data, mode = tpdmLocale): a string is first turned into bytes by mode; an octet is
// hashed as it is and the mode ignored.
tjs_error digestText(const tjs_char* functionName, HexDigest hexDigest, tTJSVariant* result, tjs_int numparams,
                     tTJSVariant** param) {
  ArgumentReader args(functionName, numparams, param, 1);
  // A wrong argument count returns its status before any argument is read.
  if (tjs_error entry = args.checkCount()) return entry;
  const HeldOctet octet = readStringOrOctet(args);
  if (!octet) return TJS_S_OK;  // an octet value without storage
  const std::optional<std::string> text = hexDigest(imports::octetData(octet.get()), imports::octetLength(octet.get()));
  // Only ripemd160Hex can give nullopt, because the other hashes go through alwaysSucceeds, so the
  // message names RIPEMD160.
  if (!text) args.raise(u"RIPEMD160コンテキストの初期化に失敗しました。");
  if (result) *result = text->c_str();
  return TJS_S_OK;
}

// This adapts a hash that returns plain text to the HexDigest signature by wrapping its result in
// an optional.
template <std::string (*Hex)(const std::uint8_t*, std::size_t)>
std::optional<std::string> alwaysSucceeds(const tjs_uint8* bytes, std::size_t count) {
  return Hex(bytes, count);
}

tjs_error md5(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  return digestText(u"Digest.md5", alwaysSucceeds<digest::md5Hex>, result, numparams, param);
}
tjs_error sha1(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  return digestText(u"Digest.sha1", alwaysSucceeds<digest::sha1Hex>, result, numparams, param);
}
tjs_error sha256(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  return digestText(u"Digest.sha256", alwaysSucceeds<digest::sha256Hex>, result, numparams, param);
}
tjs_error ripemd160(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  return digestText(u"Digest.ripemd160", digest::ripemd160Hex, result, numparams, param);
}

}  // namespace

iTJSDispatch2* createDigestClass() {
  NativeClassBuilder builder(u"Digest", newDigestInstance, digestClassId);
  builder.addConstructor(doNothing);
  builder.addMethod(u"finalize", doNothing);
  // The hashes are static members, so scripts call them on the class without making an instance.
  builder.addMethod(u"md5", md5, TJS_STATICMEMBER);
  builder.addMethod(u"sha1", sha1, TJS_STATICMEMBER);
  builder.addMethod(u"sha256", sha256, TJS_STATICMEMBER);
  builder.addMethod(u"ripemd160", ripemd160, TJS_STATICMEMBER);
  return builder.finish();
}

}  // namespace vornex
