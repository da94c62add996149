// Dictionary instances: their named members are the data, kept in insertion order; reading a
// missing one gives void unless TJS_MEMBERMUSTEXIST asks for failure.
#pragma once

#include "host/runtime/class_object.h"

namespace host {

class DictionaryObject : public InstanceObject {
 public:
  // A new empty Dictionary (one reference for the caller).
  static DictionaryObject* create();

  tjs_error readMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                       iTJSDispatch2* objthis) override;
  // With no name: the member count.
  tjs_error getCount(tjs_int* result, const tjs_char* membername, tjs_uint32* hint,
                     iTJSDispatch2* objthis) override;

 protected:
  friend class DictionaryClass;
  explicit DictionaryObject(ClassObject* classObject) : InstanceObject(classObject) {}
  void onInvalidate() override;
};

DictionaryObject* asDictionary(iTJSDispatch2* object);

}  // namespace host
