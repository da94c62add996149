// Dictionary instances: their named members are the data, kept in insertion order; reading a
// missing one gives void unless TJS_MEMBERMUSTEXIST asks for failure. getCount gives their number.
#pragma once

#include "host/runtime/class_object.h"

namespace host {

class DictionaryObject : public InstanceObject {
 public:
  // A new empty Dictionary (one reference for the caller).
  static DictionaryObject* create();

 protected:
  friend class DictionaryClass;
  explicit DictionaryObject(ClassObject* classObject) : InstanceObject(classObject) {}
};

DictionaryObject* asDictionary(iTJSDispatch2* object);

}  // namespace host
