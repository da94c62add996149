// Dictionary functions. A dictionary is read either whole, laid out by an array's `assign` as
// key 0, value 0, key 1, value 1, ... in the host's order, or member by member with readMember.
#include "collections/dictionary_functions.h"

#include "plugin/argument_reader.h"
#include "plugin/call_target.h"
#include "plugin/held_reference.h"
#include "plugin/messages.h"
#include "plugin/value_helpers.h"

using namespace vornex;

namespace {

enum class PairHalf { Keys, Values };

// The keys (even positions) or values (odd positions) of the dictionary as a new array.
// Erasing from the end keeps the positions still to be erased where they were.
void storeHalf(tTJSVariant* result, iTJSDispatch2* dictionary, PairHalf half, const tjs_char* functionName) {
  tTJSVariant pairs;
  newArray(pairs);
  iTJSDispatch2* array = pairs.AsObjectNoAddRef();
  arrayAssign(array, dictionary, functionName);
  tjs_int remaining = arrayCount(array, functionName) & ~1;
  while (remaining > 0) {
    remaining -= 2;
    arrayErase(array, half == PairHalf::Keys ? remaining + 1 : remaining, functionName);
  }
  if (result) *result = pairs;
}

// key + separator + value with the host's own addition, so the text is what a script would get.
ttstr entryText(const tTJSVariant& key, const tTJSVariant& separator, const tTJSVariant& value) {
  tTJSVariant line(key);
  imports::doVariantOperation(TJS_OP_ADD, &line, &separator);
  imports::doVariantOperation(TJS_OP_ADD, &line, &value);
  return ttstr(line);
}

// Every entry, in the host's order. Works on its own copy of the pairs, so a value whose text
// conversion runs script that changes the dictionary does not disturb the walk.
void dumpAllEntries(ttstr& text, iTJSDispatch2* dictionary, const tTJSVariant& keySeparator,
                    const ttstr& entrySeparator, const tjs_char* functionName) {
  const auto pairs = HeldReference<iTJSDispatch2>::adopt(imports::createArrayObject(nullptr));
  arrayAssign(pairs.get(), dictionary, functionName);
  const tjs_int entryCount = arrayCount(pairs.get(), functionName) / 2;
  for (tjs_int i = 0; i < entryCount; ++i) {
    if (i > 0) text += entrySeparator;
    const tTJSVariant key = arrayGet(pairs.get(), 2 * i, functionName);
    const tTJSVariant value = arrayGet(pairs.get(), 2 * i + 1, functionName);
    text += entryText(key, keySeparator, value);
  }
}

// The listed keys in argument order; an absent key is skipped, any other read failure stops the
// dump and becomes the call's status.
tjs_error dumpListedEntries(ttstr& text, iTJSDispatch2* dictionary, ArgumentReader& args, const ttstr& keySeparator,
                            const ttstr& entrySeparator) {
  bool wroteEntry = false;
  while (args.position() < args.count()) {
    // Keys must be strings: a number or an omitted key would name a member nobody wrote.
    const ttstr key(args.requireString());
    if (!dictionary) imports::throwNullAccess();  // dictionaryDump(null, ...) reaches here unchecked
    tTJSVariant value;
    const tjs_error hr = dictionary->readMember(TJS_MEMBERMUSTEXIST, key.c_str(), nullptr, &value, dictionary);
    if (hr == TJS_E_MEMBERNOTFOUND) continue;
    if (TJS_FAILED(hr)) return hr;
    if (wroteEntry) text += entrySeparator;
    text += key;
    text += keySeparator;
    text += ttstr(value);
    wroteEntry = true;
  }
  return TJS_S_OK;
}

// Both dump forms after the dictionary: separators, then the optional keys. The text is stored
// even when a keyed dump stops, and the status is returned.
tjs_error dump(ArgumentReader& args, iTJSDispatch2* dictionary, tTJSVariant* result) {
  const tTJSVariant& keySeparator = args.requireString();
  const ttstr entrySeparator(args.requireString());
  ttstr text;
  tjs_error status = TJS_S_OK;
  if (args.position() < args.count()) {
    status = dumpListedEntries(text, dictionary, args, ttstr(keySeparator), entrySeparator);
  } else {
    dumpAllEntries(text, dictionary, keySeparator, entrySeparator, args.functionName());
  }
  if (result) *result = text;
  return status;
}

// The Dictionary class object, looked up afresh in the global object on every call.
class DictionaryClass {
 public:
  explicit DictionaryClass(const ArgumentReader& args)
      : global_(HeldReference<iTJSDispatch2>::adopt(imports::getScriptDispatch())) {
    if (global_.get()) global_.get()->readMember(TJS_MEMBERMUSTEXIST, u"Dictionary", nullptr, &holder_, global_.get());
    if (holder_.Type() != tvtObject || !holder_.AsObjectNoAddRef())
      args.raise(u"%1が存在しません。", u"global.Dictionaryクラス");
  }
  iTJSDispatch2* get() const { return holder_.AsObjectNoAddRef(); }

 private:
  HeldReference<iTJSDispatch2> global_;
  tTJSVariant holder_;
};

}  // namespace

tjs_error tTVPPluginMember_dictionaryKeys::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2*) {
  storeHalf(result, args.requireValue().AsObjectNoAddRef(), PairHalf::Keys, args.functionName());
  return TJS_S_OK;
}

tjs_error tTVPPluginMember_dictionaryValues::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2*) {
  storeHalf(result, args.requireValue().AsObjectNoAddRef(), PairHalf::Values, args.functionName());
  return TJS_S_OK;
}

tjs_error tTVPPluginMember_Dictionary_keys::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2* objthis) {
  storeHalf(result, requireThis(objthis), PairHalf::Keys, args.functionName());
  return TJS_S_OK;
}

tjs_error tTVPPluginMember_Dictionary_values::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2* objthis) {
  storeHalf(result, requireThis(objthis), PairHalf::Values, args.functionName());
  return TJS_S_OK;
}

tjs_error tTVPPluginMember_Dictionary_dump::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2* objthis) {
  return dump(args, requireThis(objthis), result);
}

tjs_error tTVPPluginMember_dictionaryDump::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2*) {
  iTJSDispatch2* dictionary = args.requireValue().AsObjectNoAddRef();
  return dump(args, dictionary, result);
}

tjs_error tTVPPluginMember_Dictionary_addDefault::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2*) {
  const ttstr name(args.requireString());
  const tTJSVariant& value = args.requireValue();
  const DictionaryClass dictionaryClass(args);
  dictionaryClass.get()->writeMember(TJS_MEMBERENSURE, name.c_str(), nullptr, &value, dictionaryClass.get());
  if (result) *result = static_cast<tTVInteger>(1);
  return TJS_S_OK;
}

tjs_error tTVPPluginMember_Dictionary_deleteDefault::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2*) {
  const ttstr name(args.requireString());
  const DictionaryClass dictionaryClass(args);
  dictionaryClass.get()->removeMember(0, name.c_str(), nullptr, dictionaryClass.get());
  if (result) *result = static_cast<tTVInteger>(1);
  return TJS_S_OK;
}
