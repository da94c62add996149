// tTJSString: each member forwards to the host function of the same meaning.
#include "plugin/tjs_string.h"

#include <string>

#include "plugin/host_imports.h"

namespace h = vornex::host;

tTJSString::tTJSString() { h::stringConstruct(this); }
tTJSString::tTJSString(const tjs_char* text) { h::stringConstructText(this, text); }
// A view may lack a terminator while the host needs one, so the text is copied into a terminated
// std::u16string that lives through the host call.
tTJSString::tTJSString(std::u16string_view text) {
  const std::u16string terminated(text);
  h::stringConstructText(this, terminated.c_str());
}
tTJSString::tTJSString(tjs_int value) { h::stringConstructInt(this, value); }
tTJSString::tTJSString(const tTJSVariant& value) { h::stringConstructVariant(this, &value); }
tTJSString::tTJSString(const tTJSString& other) { h::stringConstructCopy(this, &other); }
tTJSString& tTJSString::operator=(const tTJSString& other) {
  // Assigning a string to itself is skipped, so the host never copies a string onto its own
  // storage.
  if (this != &other) h::stringAssign(this, &other);
  return *this;
}
tTJSString::~tTJSString() { h::stringDestruct(this); }

const tjs_char* tTJSString::c_str() const { return h::stringText(this); }
tjs_int tTJSString::GetLen() const { return h::stringLength(this); }

tTJSString& tTJSString::operator+=(const tTJSString& tail) {
  h::stringAppend(this, &tail);
  return *this;
}
tTJSString operator+(const tTJSString& head, const tTJSString& tail) {
  // The result starts as a host copy of head, and tail is appended to that copy, so both arguments
  // are left unchanged; "x" + "yz" gives a new "xyz".
  tTJSString joined(head);
  joined += tail;
  return joined;
}

tjs_char* tTJSString::AllocBuffer(tjs_uint length) { return h::stringAllocBuffer(this, length); }
void tTJSString::FixLen() { h::stringFixLen(this); }
tjs_int tTJSString::GetNarrowStrLen() const { return h::stringNarrowLength(this); }
void tTJSString::ToNarrowStr(tjs_nchar* dest, tjs_int max) const { h::stringToNarrow(this, dest, max); }
