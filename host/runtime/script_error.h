// The host's error: a C++ exception carrying a message and, for `throw`, the thrown value.
#pragma once

#include <exception>
#include <string>

#include "host/runtime/variant.h"

namespace host {

class ScriptError : public std::exception {
 public:
  explicit ScriptError(const tTJSString& message);
  // A script `throw`: the value travels with the error; the message is its "message" member
  // for objects that have one, else its text.
  static ScriptError thrown(const tTJSVariant& value);

  const tTJSString& message() const { return message_; }
  const tTJSVariant& value() const { return value_; }  // void unless thrown by a script
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  ScriptError(const tTJSString& message, const tTJSVariant& value);

  tTJSString message_;
  tTJSVariant value_;
  std::string utf8_;
};

[[noreturn]] void throwError(const tTJSString& message);

// Text for a failed dispatch result, naming the member when one is given, e.g.
// member "foo" does not exist.
tTJSString resultMessage(tjs_error result, const tTJSString& memberName);
// Throws ScriptError with resultMessage when `result` is negative.
void checkResult(tjs_error result, const tTJSString& memberName = tTJSString());

}  // namespace host
