// String and octet members. Indices are in UTF-16 units, as the host's strings are.
#include "host/script/primitive_members.h"

#include <algorithm>
#include <cstdint>

#include "host/runtime/script_error.h"

namespace host::script {
namespace {

using Text = std::u16string_view;

tTJSVariant integer(std::int64_t value) { return tTJSVariant(static_cast<tTVInteger>(value)); }

// Argument i as an integer, or `fallback` when missing or void.
tTVInteger integerArgument(tjs_int numparams, tTJSVariant** param, tjs_int i, tTVInteger fallback) {
  // A void argument counts as missing, so substring(1, void) runs to the end just like
  // substring(1).
  if (i >= numparams || !param[i] || param[i]->IsVoid()) return fallback;
  return param[i]->AsInteger();
}

tTJSString stringArgument(tjs_int numparams, tTJSVariant** param, tjs_int i) {
  // A missing argument reads as the empty string; a void one goes through AsString like any other
  // value.
  if (i >= numparams || !param[i]) return tTJSString();
  return param[i]->AsString();
}

// Clamps a position into [0, size].
std::size_t clampPosition(tTVInteger position, std::size_t size) {
  // Negative positions become 0 before the unsigned cast; otherwise the comparison runs in 64
  // bits, so position 9 with size 5 gives 5.
  if (position < 0) return 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(position), size));
}

// Only ASCII letters change, by the 32 between 'a' and 'A'; every other code unit, surrogates
// included, passes through unchanged.
char16_t toUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
char16_t toLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v'; }

tTJSVariant mapped(Text text, char16_t (*map)(char16_t)) {
  std::u16string out(text);
  std::transform(out.begin(), out.end(), out.begin(), map);
  return tTJSVariant(tTJSString(out));
}

// substring(start, length) and substr(start, length): a missing length runs to the end.
tTJSVariant slice(Text text, tjs_int numparams, tTJSVariant** param) {
  // On "hello", substring(3) gives start 3 and the default length 5, clamped to the 2 units left,
  // so "lo". substring(-2, 2) starts at 0 and gives "he". A negative length gives count 0 and the
  // empty string.
  const std::size_t start = clampPosition(integerArgument(numparams, param, 0, 0), text.size());
  const tTVInteger length = integerArgument(numparams, param, 1, static_cast<tTVInteger>(text.size()));
  const std::size_t count = clampPosition(length, text.size() - start);
  return tTJSVariant(tTJSString(text.substr(start, count)));
}

// Returns false for a name it does not know and leaves result untouched, so the return tells an
// unknown member from a handled one.
bool callStringMember(Text text, Text name, tjs_int numparams, tTJSVariant** param, tTJSVariant& result) {
  if (name == u"charAt") {
    const tTVInteger at = integerArgument(numparams, param, 0, 0);
    // Out of range gives the empty string, unlike readPrimitiveIndex, which gives void.
    result = (at < 0 || static_cast<std::uint64_t>(at) >= text.size()) ? tTJSVariant(tTJSString())
                                                                       : tTJSVariant(tTJSString(text.substr(at, 1)));
  } else if (name == u"indexOf") {
    const tTJSString needle = stringArgument(numparams, param, 0);
    // The start is clamped, so indexOf(x, -5) searches from 0; a miss gives -1.
    const std::size_t from = clampPosition(integerArgument(numparams, param, 1, 0), text.size());
    const std::size_t found = text.find(needle.view(), from);
    result = integer(found == Text::npos ? -1 : static_cast<std::int64_t>(found));
  } else if (name == u"lastIndexOf") {
    // Takes no start position and always searches back from the end of the whole text.
    const std::size_t found = text.rfind(stringArgument(numparams, param, 0).view());
    result = integer(found == Text::npos ? -1 : static_cast<std::int64_t>(found));
  } else if (name == u"substring" || name == u"substr") {
    result = slice(text, numparams, param);
  } else if (name == u"toUpperCase") {
    result = mapped(text, toUpper);
  } else if (name == u"toLowerCase") {
    result = mapped(text, toLower);
  } else if (name == u"trim") {
    // Strips only the six ASCII whitespace characters of isSpace from both ends; an all-space text
    // leaves first == last and gives the empty string.
    std::size_t first = 0, last = text.size();
    while (first < last && isSpace(text[first])) ++first;
    while (last > first && isSpace(text[last - 1])) --last;
    result = tTJSVariant(tTJSString(text.substr(first, last - first)));
  } else if (name == u"startsWith") {
    // The result is the integer 1 or 0, not a boolean.
    result = integer(text.starts_with(stringArgument(numparams, param, 0).view()) ? 1 : 0);
  } else if (name == u"endsWith") {
    result = integer(text.ends_with(stringArgument(numparams, param, 0).view()) ? 1 : 0);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool readPrimitiveMember(const tTJSVariant& value, std::u16string_view name, tTJSVariant& result) {
  // Only length exists for these values; a string's length is in UTF-16 units, so a character
  // outside the BMP counts 2.
  if (name != u"length") return false;
  if (value.Type() == tvtString) {
    result = integer(value.AsString().GetLen());
    return true;
  }
  if (value.Type() == tvtOctet) {
    const tTJSVariantOctet* octet = value.AsOctetNoAddRef();
    // An octet value that holds no octet object reads as length 0.
    result = integer(octet ? octet->GetLength() : 0);
    return true;
  }
  return false;
}

bool callPrimitiveMember(const tTJSVariant& value, std::u16string_view name, tjs_int numparams, tTJSVariant** param,
                         tTJSVariant& result) {
  if (value.Type() != tvtString) return false;
  // Held in a local so the view handed to callStringMember stays valid for the whole call.
  const tTJSString text = value.AsString();
  return callStringMember(text.view(), name, numparams, param, result);
}

bool readPrimitiveIndex(const tTJSVariant& value, tTVInteger index, tTJSVariant& result) {
  if (value.Type() != tvtString) return false;
  const tTJSString text = value.AsString();
  // Returns true even out of range, because the index was handled: result becomes void, so
  // "abc"[5] and "abc"[-1] are both void.
  if (index < 0 || index >= text.GetLen()) {
    result.Clear();
  } else {
    result = tTJSVariant(tTJSString(text.view().substr(static_cast<std::size_t>(index), 1)));
  }
  return true;
}

}  // namespace host::script
