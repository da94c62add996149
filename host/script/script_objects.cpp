// Script functions, properties and classes: thin objects that hand their work to the evaluator.
#include "host/script/script_objects.h"

#include <typeinfo>

#include "host/runtime/script_error.h"
#include "host/script/evaluator.h"

namespace host::script {
namespace {

// Every call of a global function reads one from its member.
[[maybe_unused]] const bool scriptFunctionsAreNoProperties = (declareNotAProperty(typeid(ScriptFunction)), true);

}  // namespace

// ---- ScriptFunction ----------------------------------------------------------------------------

ScriptFunction::ScriptFunction(std::shared_ptr<const FunctionInfo> info, std::vector<Cell> upvalues,
                               ClassObject* superclass)
    : info_(std::move(info)), upvalues_(std::move(upvalues)), superclass_(ObjectRef<ClassObject>::share(superclass)) {}

ScriptFunction* ScriptFunction::create(std::shared_ptr<const FunctionInfo> info, std::vector<Cell> upvalues,
                                       ClassObject* superclass) {
  return new ScriptFunction(std::move(info), std::move(upvalues), superclass);
}

// A function that was invalidated earlier refuses calls; once the evaluator returns, the result is
// always TJS_S_OK.
tjs_error ScriptFunction::call(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  if (!isValid()) return TJS_E_INVALIDOBJECT;
  // The evaluator may outlive this object's last outside reference (a function that deletes
  // the member holding it), so it keeps one of its own while running.
  // That reference keeps info_ too: invalidation leaves it in place.
  ObjectRef<ScriptFunction> keepAlive = ObjectRef<ScriptFunction>::share(this);
  // Passing this lets the running body reach its upvalues and the superclass that super resolves
  // to.
  runFunction(*info_, this, objthis, numparams, param, result);
  return TJS_S_OK;
}

// Moving the cells into a local first means anything they release, even this function itself, is
// destroyed after upvalues_ is reset. Refilling it with the same count of null cells keeps
// upvalue(index) in range for code still running.
void ScriptFunction::onInvalidate() {
  // Captured cells may hold this very function (a closure stored in its own variable).
  std::vector<Cell> upvalues = std::move(upvalues_);
  upvalues_.assign(upvalues.size(), nullptr);
  // The superclass reference is dropped when this local ends, not while superclass_ still points
  // at it.
  ObjectRef<ClassObject> superclass = std::move(superclass_);
}

// ---- ScriptProperty ----------------------------------------------------------------------------

ScriptProperty::ScriptProperty(ScriptFunction* getter, ScriptFunction* setter)
    : getter_(ObjectRef<ScriptFunction>::share(getter)), setter_(ObjectRef<ScriptFunction>::share(setter)) {}

ScriptProperty* ScriptProperty::create(ScriptFunction* getter, ScriptFunction* setter) {
  return new ScriptProperty(getter, setter);
}

tjs_error ScriptProperty::get(tTJSVariant* result, iTJSDispatch2* objthis) {
  if (!getter_) return TJS_E_ACCESSDENYED;
  // A local reference keeps the getter alive through the call, even if that call invalidates this
  // property and clears getter_.
  ObjectRef<ScriptFunction> getter = getter_;
  tTJSVariant value;
  const tjs_error hr = getter->call(&value, 0, nullptr, objthis);
  // The value is written only when the caller asked for one, and it is written even when the call
  // failed.
  if (result) *result = value;
  return hr;
}

tjs_error ScriptProperty::set(const tTJSVariant& value, iTJSDispatch2* objthis) {
  if (!setter_) return TJS_E_ACCESSDENYED;
  ObjectRef<ScriptFunction> setter = setter_;
  // Copied because the argument array holds non-const pointers while value is const.
  tTJSVariant argument = value;
  tTJSVariant* arguments[] = {&argument};
  return setter->call(nullptr, 1, arguments, objthis);
}

void ScriptProperty::onInvalidate() {
  ObjectRef<ScriptFunction> getter = std::move(getter_);
  ObjectRef<ScriptFunction> setter = std::move(setter_);
}

// ---- ScriptClass -------------------------------------------------------------------------------

ScriptClass::ScriptClass(const tTJSString& name, ClassObject* superclass, ScriptFunction* memberInitializer)
    : ClassObject(name, superclass), memberInitializer_(ObjectRef<ScriptFunction>::share(memberInitializer)) {}

ScriptClass* ScriptClass::create(const tTJSString& name, ClassObject* superclass, ScriptFunction* memberInitializer) {
  return new ScriptClass(name, superclass, memberInitializer);
}

// Member initializers run before any constructor, so every constructor sees the vars of the whole
// chain already set.
tjs_error ScriptClass::construct(InstanceObject* instance, tjs_int numparams, tTJSVariant** param) {
  initializeMembers(instance);
  return runConstructor(instance, numparams, param);
}

void ScriptClass::initializeMembers(InstanceObject* instance) {
  // Runs base first, recursively, but only through script classes; a superclass that is not a
  // script class adds no initializer here.
  if (auto* base = dynamic_cast<ScriptClass*>(superclass())) base->initializeMembers(instance);
  // A failing initializer goes through checkResult under this class's name.
  if (memberInitializer_) checkResult(memberInitializer_->call(nullptr, 0, nullptr, instance), name());
}

tjs_error ScriptClass::runConstructor(InstanceObject* instance, tjs_int numparams, tTJSVariant** param) {
  // A member named like the class counts as its own constructor. Going to the base through
  // runConstructor rather than construct keeps it from running the member initializers a second
  // time. A superclass that is not a script class gets its own construct, and with no superclass
  // construction succeeds with nothing run.
  if (members().find(name().view())) return ClassObject::construct(instance, numparams, param);
  if (auto* base = dynamic_cast<ScriptClass*>(superclass())) return base->runConstructor(instance, numparams, param);
  if (superclass()) return superclass()->construct(instance, numparams, param);
  return TJS_S_OK;
}

void ScriptClass::onInvalidate() {
  // The initializer reference is released only after the base class has invalidated.
  ObjectRef<ScriptFunction> initializer = std::move(memberInitializer_);
  ClassObject::onInvalidate();
}

}  // namespace host::script
