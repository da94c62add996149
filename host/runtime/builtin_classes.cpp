// Registry of the built-in class objects: made on first use, released at teardown.
#include "host/runtime/builtin_classes.h"

#include "host/runtime/builtin_factories.h"
#include "host/runtime/script_error.h"

namespace host {
namespace {

// One slot per built-in class. An empty slot means the class is not made yet or was released, and
// either way the next accessor call makes a fresh one.
struct Registry {
  ObjectRef<ClassObject> array, dictionary, regExp, date, math, exception, debug;
};

Registry& registry() {
  static Registry classes;
  return classes;
}

// Calls `make` only while the slot is empty and takes over the reference it returns. Later calls
// hand out the stored pointer without adding a reference.
ClassObject* ensure(ObjectRef<ClassObject>& slot, ClassObject* (*make)()) {
  if (!slot) slot = ObjectRef<ClassObject>::adopt(make());
  return slot.get();
}

}  // namespace

ClassObject* arrayClass() { return ensure(registry().array, makeArrayClass); }
ClassObject* dictionaryClass() { return ensure(registry().dictionary, makeDictionaryClass); }
ClassObject* regExpClass() { return ensure(registry().regExp, makeRegExpClass); }
ClassObject* dateClass() { return ensure(registry().date, makeDateClass); }
ClassObject* mathClass() { return ensure(registry().math, makeMathClass); }
ClassObject* exceptionClass() { return ensure(registry().exception, makeExceptionClass); }
ClassObject* debugClass() { return ensure(registry().debug, makeDebugClass); }

void registerBuiltinClasses(iTJSDispatch2* global) {
  for (ClassObject* cls :
       {arrayClass(), dictionaryClass(), regExpClass(), dateClass(), mathClass(), exceptionClass(), debugClass()}) {
    tTJSVariant value(cls);
    // The class object goes into `global` under its own name. A failed write is passed to
    // checkResult, together with that name.
    checkResult(global->writeMember(TJS_MEMBERENSURE, cls->name().c_str(), nullptr, &value, global), cls->name());
  }
}

void releaseBuiltinClasses() {
  Registry& classes = registry();
  for (ObjectRef<ClassObject>* slot : {&classes.array, &classes.dictionary, &classes.regExp, &classes.date,
                                       &classes.math, &classes.exception, &classes.debug}) {
    // Moving out empties the slot before invalidateNow runs. `doomed` then drops the host's
    // reference at the end of each iteration.
    ObjectRef<ClassObject> doomed = std::move(*slot);
    if (doomed) doomed->invalidateNow();
  }
}

InstanceObject* newException(const tTJSString& message) {
  tTJSVariant text(message);
  tTJSVariant* params[] = {&text};
  // The message is the single constructor argument. The Exception class is made here if nothing
  // asked for it yet.
  return exceptionClass()->createInstance(1, params);
}

}  // namespace host
