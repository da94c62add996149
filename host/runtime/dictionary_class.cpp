// The Dictionary class object and its methods.
#include "host/runtime/array_object.h"
#include "host/runtime/builtin_classes.h"
#include "host/runtime/builtin_factories.h"
#include "host/runtime/dictionary_object.h"
#include "host/runtime/native_arguments.h"
#include "host/runtime/script_error.h"

namespace host {

// The class object behind script "Dictionary": newInstance gives every instance, including
// instances of script subclasses, a DictionaryObject body tagged with the most-derived class
// passed in.
class DictionaryClass : public ClassObject {
 public:
  DictionaryClass() : ClassObject(tTJSString(u"Dictionary"), nullptr) {}
  InstanceObject* newInstance(ClassObject* mostDerived) override { return new DictionaryObject(mostDerived); }
};

// Tied to the class object that dictionaryClass() returns, so an instance made from C++ reports
// the same class as one made from script.
DictionaryObject* DictionaryObject::create() { return new DictionaryObject(dictionaryClass()); }

// Null when `object` is null or is not a host DictionaryObject, for example a plug-in's own
// dispatch object.
DictionaryObject* asDictionary(iTJSDispatch2* object) { return dynamic_cast<DictionaryObject*>(asHostObject(object)); }

namespace {

// assign(source, clearFirst) copies key/value pairs from an array laid out as key, value, key,
// value… or from all members of another dictionary.
tjs_error assign(tTJSVariant*, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  DictionaryObject* self = asDictionary(objthis);
  if (!self) return TJS_E_NATIVECLASSCRASH;
  NativeArguments args(numparams, param);
  iTJSDispatch2* source = args[0].AsObjectNoAddRef();
  if (!source) throwError(tTJSString(u"Dictionary.assign: the source is null"));
  // Clearing is the default; passing false merges instead, and a name already present is
  // overwritten.
  bool clearFirst = args.given(1) ? args[1].AsBool() : true;
  // Collect first: the source may be this dictionary.
  std::vector<std::pair<tTJSString, tTJSVariant>> entries;
  if (ArrayObject* array = asArray(source)) {
    const std::vector<tTJSVariant>& elements = array->elements();
    // Elements are taken two at a time and the key goes through AsString; an odd trailing element
    // is dropped, e.g. 5 elements give pairs (0,1) and (2,3).
    for (std::size_t i = 0; i + 1 < elements.size(); i += 2)
      entries.emplace_back(elements[i].AsString(), elements[i + 1]);
  } else if (DictionaryObject* dictionary = asDictionary(source)) {
    dictionary->members().forEach(
        [&](const MemberTable::Entry& entry) { entries.emplace_back(entry.name, entry.value); });
  } else {
    throwError(tTJSString(u"Dictionary.assign: the source is neither an array nor a dictionary"));
  }
  // Holds this object while its old member values are cleared, so that releasing them cannot
  // delete it before the copy finishes.
  ObjectRef<DictionaryObject> keepAlive = ObjectRef<DictionaryObject>::share(self);
  if (clearFirst) self->members().clear();
  // Writes follow collection order, so a name repeated in the source ends with its last value.
  for (auto& [name, value] : entries) self->members().ensure(name.view()).value = value;
  return TJS_S_OK;
}

tjs_error clear(tTJSVariant*, tjs_int, tTJSVariant**, iTJSDispatch2* objthis) {
  DictionaryObject* self = asDictionary(objthis);
  if (!self) return TJS_E_NATIVECLASSCRASH;
  // Same guard as in assign: dropping member values must not free the object mid-clear.
  ObjectRef<DictionaryObject> keepAlive = ObjectRef<DictionaryObject>::share(self);
  self->members().clear();
  return TJS_S_OK;
}

}  // namespace

ClassObject* makeDictionaryClass() {
  DictionaryClass* cls = new DictionaryClass();
  // The constructor method accepts and ignores any arguments.
  cls->addMethod(tTJSString(u"Dictionary"),
                 [](tTJSVariant*, tjs_int, tTJSVariant**, iTJSDispatch2*) { return TJS_S_OK; });
  cls->addMethod(tTJSString(u"assign"), assign);
  cls->addMethod(tTJSString(u"clear"), clear);
  return cls;
}

}  // namespace host
