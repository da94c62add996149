// The RegExp class: UTF-16 regular expressions through PCRE2 (flags i, g, m, s, x).
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <memory>

#include "host/runtime/array_object.h"
#include "host/runtime/builtin_factories.h"
#include "host/runtime/function_object.h"
#include "host/runtime/native_arguments.h"
#include "host/runtime/script_error.h"

namespace host {
namespace {

// The deleters make unique_ptr free compiled patterns and match data on every path, including when
// an error is thrown.
struct CodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using Code = std::unique_ptr<pcre2_code, CodeDeleter>;
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

// PCRE2 rejects a null pointer even for an empty text.
PCRE2_SPTR units(std::u16string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data() ? text.data() : u""); }

class RegExpObject : public InstanceObject {
 public:
  explicit RegExpObject(ClassObject* cls) : InstanceObject(cls) {}

  void compile(const tTJSString& pattern, const tTJSString& flags) {
    // Each compile starts from UTF mode with invalid UTF allowed in subjects, so a subject with
    // unpaired surrogates can still be searched.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    bool global = false;
    // Flags may come in any order and may repeat; any other character throws before compiling, and
    // the earlier pattern is kept.
    for (char16_t flag : flags.view()) {
      switch (flag) {
        case u'i': options |= PCRE2_CASELESS; break;
        case u'm': options |= PCRE2_MULTILINE; break;
        case u's': options |= PCRE2_DOTALL; break;
        case u'x': options |= PCRE2_EXTENDED; break;
        case u'g': global = true; break;
        default: throwError(tTJSString(u"RegExp: unknown flag \"") + tTJSString(std::u16string_view(&flag, 1)) + u"\"");
      }
    }
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    std::u16string_view text = pattern.view();
    Code code(pcre2_compile(units(text), text.size(), options, &errorCode, &errorOffset, nullptr));
    // code_ and global_ are assigned only after success, so a failed compile leaves the previous
    // pattern in place.
    if (!code) {
      PCRE2_UCHAR message[256];
      // A negative length, meaning no message was available, gives an empty reason.
      int length = pcre2_get_error_message(errorCode, message, 256);
      std::u16string_view reason(reinterpret_cast<const char16_t*>(message),
                                 length > 0 ? static_cast<std::size_t>(length) : 0);
      throwError(tTJSString(u"RegExp: ") + tTJSString(reason) + tTJSString(u" at offset ") +
                 tTJSString(static_cast<tjs_int>(errorOffset)) + tTJSString(u" of \"") + pattern + u"\"");
    }
    code_ = std::move(code);
    global_ = global;
  }

  bool global() const { return global_; }

  // Start and end of the whole match and of each group (-1 for a group that took no part).
  std::vector<std::ptrdiff_t> match(std::u16string_view subject, std::size_t start) const {
    // Matching before any successful compile throws.
    if (!code_) throwError(tTJSString(u"RegExp: no pattern"));
    MatchData data(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
    // The start offset and the results count UTF-16 units.
    int found = pcre2_match(code_.get(), units(subject), subject.size(), start, 0, data.get(), nullptr);
    // An empty vector is how callers see "no match".
    if (found == PCRE2_ERROR_NOMATCH) return {};
    if (found < 0) throwError(tTJSString(u"RegExp: matching failed"));
    // The match data is sized from the pattern, so there is one pair for the whole match plus one
    // per capture group, e.g. 3 pairs (6 entries) for "(a)(b)?".
    uint32_t pairs = pcre2_get_ovector_count(data.get());
    PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data.get());
    std::vector<std::ptrdiff_t> bounds;
    for (uint32_t i = 0; i < 2 * pairs; ++i)
      bounds.push_back(vector[i] == PCRE2_UNSET ? -1 : static_cast<std::ptrdiff_t>(vector[i]));
    return bounds;
  }

 private:
  Code code_;
  bool global_ = false;
};

class RegExpClass : public ClassObject {
 public:
  RegExpClass() : ClassObject(tTJSString(u"RegExp"), nullptr) {}
  // Making the RegExpObject for mostDerived gives subclasses the compiled-pattern storage too.
  InstanceObject* newInstance(ClassObject* mostDerived) override { return new RegExpObject(mostDerived); }
};

tTJSString piece(std::u16string_view subject, std::ptrdiff_t from, std::ptrdiff_t to) {
  // An unset group (-1) or reversed bounds give an empty string.
  if (from < 0 || to < from) return tTJSString();
  return tTJSString(subject.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

// The whole match and its groups as a new array.
ArrayObject* matchArray(std::u16string_view subject, const std::vector<std::ptrdiff_t>& bounds) {
  ArrayObject* array = ArrayObject::create();
  // One element per pair, index 0 the whole match; empty bounds (no match) give an empty array.
  for (std::size_t i = 0; i + 1 < bounds.size(); i += 2) array->add(piece(subject, bounds[i], bounds[i + 1]));
  return array;
}

// Past an empty match, one character on (a surrogate pair counts as one).
std::size_t stepPast(std::u16string_view subject, std::size_t at) {
  // A high surrogate followed by a low one is stepped over as a unit, so an empty match never
  // splits a surrogate pair.
  if (at + 1 < subject.size() && subject[at] >= 0xD800 && subject[at] <= 0xDBFF && subject[at + 1] >= 0xDC00 &&
      subject[at + 1] <= 0xDFFF)
    return at + 2;
  return at + 1;
}

// "$&" the match, "$1".."$9" the groups, "$$" a dollar sign.
std::u16string expandReplacement(std::u16string_view pattern, std::u16string_view subject,
                                 const std::vector<std::ptrdiff_t>& bounds) {
  std::u16string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char16_t next = i + 1 < pattern.size() ? pattern[i + 1] : 0;
    // A '$' at the end of the pattern is copied as is.
    if (pattern[i] != u'$' || next == 0) {
      out += pattern[i];
    } else if (next == u'$') {
      out += u'$';
      ++i;
    } else if (next == u'&') {
      out += piece(subject, bounds[0], bounds[1]).view();
      ++i;
    } else if (next >= u'1' && next <= u'9' && static_cast<std::size_t>(next - u'0') * 2 + 1 < bounds.size()) {
      std::size_t group = static_cast<std::size_t>(next - u'0');
      out += piece(subject, bounds[2 * group], bounds[2 * group + 1]).view();
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::u16string replaceText(RegExpObject& self, const tTJSString& subjectText, const tTJSVariant& replacement) {
  std::u16string_view subject = subjectText.view();
  std::u16string out;
  // position is where the next search starts; copied is the end of the last match, so the text
  // between matches is kept.
  std::size_t position = 0;
  std::size_t copied = 0;
  // Using <= allows an empty match at the very end of the subject.
  while (position <= subject.size()) {
    std::vector<std::ptrdiff_t> bounds = self.match(subject, position);
    if (bounds.empty()) break;
    auto start = static_cast<std::size_t>(bounds[0]);
    auto end = static_cast<std::size_t>(bounds[1]);
    out += subject.substr(copied, start - copied);
    // An object replacement is called with the match array and its result is used as text; any
    // other value is read as a string and expanded.
    if (replacement.Type() == tvtObject) {
      ObjectRef<ArrayObject> groups = ObjectRef<ArrayObject>::adopt(matchArray(subject, bounds));
      tTJSVariant argument(groups.get());
      tTJSVariant* params[] = {&argument};
      tTJSVariant text;
      // checkResult turns a failed call into an error labelled "replace".
      checkResult(callClosure(replacement.AsObjectClosureNoAddRef(), &text, 1, params), tTJSString(u"replace"));
      out += text.AsString().view();
    } else {
      out += expandReplacement(replacement.AsString().view(), subject, bounds);
    }
    copied = end;
    if (!self.global()) break;
    // An empty match moves one character on, otherwise it would match again at the same place
    // forever. "x*" with "-" on "ab" matches empty at 0, 1 and 2, giving "-a-b-".
    position = end > start ? end : stepPast(subject, end);
  }
  // Copies the text after the last match, or the whole subject when nothing matched.
  if (copied < subject.size()) out += subject.substr(copied);
  return out;
}

using RegExpMethod = std::function<void(RegExpObject&, const NativeArguments&, tTJSVariant*)>;
// A `this` that is not a RegExpObject answers TJS_E_NATIVECLASSCRASH.
NativeCallback onRegExp(RegExpMethod method) { return onInstance<RegExpObject>(std::move(method)); }

void compileFromArguments(RegExpObject& self, const NativeArguments& args, tTJSVariant*) {
  // Both the constructor and compile take the pattern first and the flags second.
  self.compile(args[0].AsString(), args[1].AsString());
}

}  // namespace

ClassObject* makeRegExpClass() {
  RegExpClass* cls = new RegExpClass();
  cls->addMethod(tTJSString(u"RegExp"), onRegExp(compileFromArguments));
  cls->addMethod(tTJSString(u"compile"), onRegExp(compileFromArguments));
  cls->addMethod(tTJSString(u"test"),
                 onRegExp([](RegExpObject& self, const NativeArguments& args, tTJSVariant* result) {
                   tTJSString subject = args[0].AsString();
                   // test always searches from offset 0 and ignores the global flag; the result is
                   // integer 1 or 0.
                   setResult(result, tTVInteger{!self.match(subject.view(), 0).empty()});
                 }));
  // exec and match share this body: the first match from offset 0, or an empty array when there is
  // none.
  auto exec = [](RegExpObject& self, const NativeArguments& args, tTJSVariant* result) {
    tTJSString subject = args[0].AsString();
    ObjectRef<ArrayObject> groups =
        ObjectRef<ArrayObject>::adopt(matchArray(subject.view(), self.match(subject.view(), 0)));
    setResult(result, tTJSVariant(groups.get()));
  };
  cls->addMethod(tTJSString(u"exec"), onRegExp(exec));
  cls->addMethod(tTJSString(u"match"), onRegExp(exec));
  cls->addMethod(tTJSString(u"replace"),
                 onRegExp([](RegExpObject& self, const NativeArguments& args, tTJSVariant* result) {
                   // replace(subject, replacement) returns a new string; the object keeps no match
                   // state between calls.
                   setResult(result, tTJSString(replaceText(self, args[0].AsString(), args[1])));
                 }));
  return cls;
}

}  // namespace host
