// ArgumentReader: how every script-callable function checks and reads its arguments.
#pragma once

#include "plugin/variant_handle.h"

namespace vornex {

enum class ArgumentType { Any, Object, String, Octet, StringOrOctet };

// One per call, on the stack. Construction writes the trace line "Constructor: num=N req=R";
// IsValid writes "IsValid: num=N index=I" and "IsValid: matched"/"IsValid: unmatched".
// Typical use in a member object:
//   ArgumentReader args(u"enumMembers", numparams, param, 2);
//   if (tjs_error entry = args.checkEntry(membername)) return entry;
//   const tTJSVariant& target = args.requireObject();
class ArgumentReader {
 public:
  // requiredCount < 0 means no minimum.
  ArgumentReader(const tjs_char* functionName, tjs_int numparams, tTJSVariant** param, tjs_int requiredCount);
  ArgumentReader(const ArgumentReader&) = delete;
  ArgumentReader& operator=(const ArgumentReader&) = delete;

  // Entry checks of a global function: TJS_E_MEMBERNOTFOUND when the host names a member of the
  // function object, TJS_E_BADPARAMCOUNT when too few arguments came, else TJS_S_OK.
  tjs_error checkEntry(const tjs_char* membername) const;
  // Class methods and property setters have no member name: only the count is checked.
  tjs_error checkCount() const;

  // Present and not void.
  bool IsValid(tjs_int index) const;
  bool IsValidAtPosition() const { return IsValid(position_); }

  // Required arguments: type check, then presence check (IsValid), then the position advances.
  // Failures raise the catalogue message with the 1-based argument number.
  const tTJSVariant& require(ArgumentType type);
  const tTJSVariant& requireValue() { return require(ArgumentType::Any); }
  const tTJSVariant& requireObject() { return require(ArgumentType::Object); }
  const tTJSVariant& requireString() { return require(ArgumentType::String); }
  const tTJSVariant& requireOctet() { return require(ArgumentType::Octet); }
  const tTJSVariant& requireStringOrOctet() { return require(ArgumentType::StringOrOctet); }
  // Untyped required arguments with the host's conversions (32-bit: the low bits of the 64-bit value).
  tTVInteger requireInteger();
  tjs_int requireInt32();
  tTVReal requireReal();
  ttstr requireText();

  // Optional arguments: null (or the default) when missing or void; the position advances either way.
  const tTJSVariant* optional();
  tTVInteger optionalInteger(tTVInteger defaultValue);
  tjs_int optionalInt32(tjs_int defaultValue);
  tTVReal optionalReal(tTVReal defaultValue);
  ttstr optionalText(const ttstr& defaultValue);

  // Raw access without trace lines: null when the argument was not passed (or passed as omitted).
  const tTJSVariant* at(tjs_int index) const;
  // Whether the argument at `index` has the type (a missing one counts as void).
  bool hasType(tjs_int index, ArgumentType type) const;
  void skip() { ++position_; }

  tjs_int position() const { return position_; }
  tjs_int count() const { return count_; }
  const tjs_char* functionName() const { return functionName_; }

  // The error path under this function's name.
  [[noreturn]] void raise(const ttstr& message) const;
  [[noreturn]] void raise(const tjs_char* format, const ttstr& p1) const;
  [[noreturn]] void raise(const tjs_char* format, const ttstr& p1, const ttstr& p2) const;
  // `format` with %1 = the 1-based number of the argument at `index`.
  [[noreturn]] void raiseForArgument(const tjs_char* format, tjs_int index) const;

 private:
  const tjs_char* functionName_;
  tTJSVariant** param_;
  tjs_int count_;
  tjs_int position_ = 0;
  tjs_int requiredCount_;
};

}  // namespace vornex
