// tTJSString: each member forwards to the host function of the same meaning.
#include "plugin/string_handle.h"

#include <string>

#include "plugin/host_imports.h"

namespace imports = vornex::imports;

tTJSString::tTJSString() { imports::stringConstruct(this); }
tTJSString::tTJSString(const tjs_char* text) { imports::stringConstructText(this, text); }
// The host takes only terminated text, and a view need not end in a terminator. The units are
// therefore copied into a std::u16string whose buffer outlives the host call.
tTJSString::tTJSString(std::u16string_view text) {
  const std::u16string terminated(text);
  imports::stringConstructText(this, terminated.c_str());
}
tTJSString::tTJSString(tjs_int value) { imports::stringConstructInt(this, value); }
tTJSString::tTJSString(const tTJSVariant& value) { imports::stringConstructVariant(this, &value); }
tTJSString::tTJSString(const tTJSString& other) { imports::stringConstructCopy(this, &other); }
tTJSString& tTJSString::operator=(const tTJSString& other) {
  // Self-assignment is skipped, so the host is never asked to assign a string onto its own
  // storage.
  if (this != &other) imports::stringAssign(this, &other);
  return *this;
}
tTJSString::~tTJSString() { imports::stringDestruct(this); }

const tjs_char* tTJSString::c_str() const { return imports::stringText(this); }
tjs_int tTJSString::GetLen() const { return imports::stringLength(this); }

tTJSString& tTJSString::operator+=(const tTJSString& tail) {
  imports::stringAppend(this, &tail);
  return *this;
}
tTJSString operator+(const tTJSString& head, const tTJSString& tail) {
  // Copies head through the host and then appends tail, so neither operand changes; "ab" + "c"
  // yields a new "abc".
  tTJSString joined(head);
  joined += tail;
  return joined;
}

// Text written into the returned buffer becomes the string's length only after FixLen, as the
// header requires.
tjs_char* tTJSString::AllocBuffer(tjs_uint length) { return imports::stringAllocBuffer(this, length); }
void tTJSString::FixLen() { imports::stringFixLen(this); }
tjs_int tTJSString::GetNarrowStrLen() const { return imports::stringNarrowLength(this); }
void tTJSString::ToNarrowStr(tjs_nchar* dest, tjs_int max) const { imports::stringToNarrow(this, dest, max); }
