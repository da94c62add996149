// The host's error type and the texts of failed dispatch results.
#include "host/runtime/script_error.h"

namespace host {

// Delegates with a default-constructed value, so an error raised by the host carries a void value.
ScriptError::ScriptError(const tTJSString& message) : ScriptError(message, tTJSVariant()) {}

// The UTF-8 copy is made once here and kept as a member, so the pointer what() returns stays valid
// as long as the error does.
ScriptError::ScriptError(const tTJSString& message, const tTJSVariant& value)
    : message_(message), value_(value), utf8_(message.toUtf8()) {}

ScriptError ScriptError::thrown(const tTJSVariant& value) {
  // A null object takes the generic text at the end rather than a member lookup.
  if (value.Type() == tvtObject && value.AsObjectNoAddRef()) {
    iTJSDispatch2* object = value.AsObjectNoAddRef();
    tTJSVariant message;
    // The member is used only when the read succeeds (a non-negative result) and it is not itself
    // an object; otherwise an object gets the generic text "script exception".
    if (object->readMember(0, u"message", nullptr, &message, object) >= 0 && message.Type() != tvtObject)
      return ScriptError(message.AsString(), value);
  }
  // A non-object value's own text becomes the message, so a script throwing the string "boom"
  // yields the message "boom".
  return ScriptError(value.Type() == tvtObject ? tTJSString(u"script exception") : value.AsString(), value);
}

void throwError(const tTJSString& message) { throw ScriptError(message); }

tTJSString resultMessage(tjs_error result, const tTJSString& memberName) {
  // For TJS_E_INVALIDPARAM and the name foo this gives: invalid parameter for "foo". An empty name
  // leaves the suffix empty.
  tTJSString quoted = tTJSString(u"\"") + memberName + tTJSString(u"\"");
  tTJSString suffix = memberName.IsEmpty() ? tTJSString() : tTJSString(u" for ") + quoted;
  switch (result) {
    case TJS_E_MEMBERNOTFOUND:
      return memberName.IsEmpty() ? tTJSString(u"member not found")
                                  : tTJSString(u"member ") + quoted + tTJSString(u" not found");
    case TJS_E_NOTIMPL: return tTJSString(u"operation not implemented") + suffix;
    case TJS_E_INVALIDPARAM: return tTJSString(u"invalid parameter") + suffix;
    case TJS_E_BADPARAMCOUNT: return tTJSString(u"wrong number of arguments") + suffix;
    case TJS_E_INVALIDTYPE: return tTJSString(u"invalid type") + suffix;
    case TJS_E_INVALIDOBJECT: return tTJSString(u"invalid object") + suffix;
    case TJS_E_ACCESSDENYED:
      return memberName.IsEmpty() ? tTJSString(u"property is read-only")
                                  : tTJSString(u"property ") + quoted + tTJSString(u" is read-only");
    case TJS_E_NATIVECLASSCRASH: return tTJSString(u"no native instance of the expected class") + suffix;
    // Any other code is shown as its number, so an unknown failure is still traceable.
    default: return tTJSString(u"operation failed with result ") + tTJSString(static_cast<tjs_int>(result)) + suffix;
  }
}

void checkResult(tjs_error result, const tTJSString& memberName) {
  // Zero and positive results pass; only negative ones throw.
  if (result < 0) throwError(resultMessage(result, memberName));
}

}  // namespace host
