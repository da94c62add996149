// The objects a script makes: functions (closures over captured cells), properties and classes.
#pragma once

#include <memory>
#include <vector>

#include "host/runtime/class_object.h"
#include "host/script/ast.h"

namespace host::script {

// A shared variable: captured locals live here so closures see later assignments.
using Cell = std::shared_ptr<tTJSVariant>;

class ScriptFunction : public FunctionObject {
 public:
  // One reference for the caller. `superclass` is what `super` means inside a method.
  static ScriptFunction* create(std::shared_ptr<const FunctionInfo> info, std::vector<Cell> upvalues,
                                ClassObject* superclass = nullptr);

  tjs_error call(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;

  const FunctionInfo& info() const { return *info_; }
  const Cell& upvalue(int index) const { return upvalues_[static_cast<std::size_t>(index)]; }
  ClassObject* superclass() const { return superclass_.get(); }

 private:
  ScriptFunction(std::shared_ptr<const FunctionInfo> info, std::vector<Cell> upvalues, ClassObject* superclass);
  void onInvalidate() override;

  std::shared_ptr<const FunctionInfo> info_;
  std::vector<Cell> upvalues_;
  ObjectRef<ClassObject> superclass_;
};

// property name { getter() { } setter(v) { } }
class ScriptProperty : public PropertyObject {
 public:
  // One reference for the caller; either accessor may be null.
  static ScriptProperty* create(ScriptFunction* getter, ScriptFunction* setter);
  tjs_error get(tTJSVariant* result, iTJSDispatch2* objthis) override;
  tjs_error set(const tTJSVariant& value, iTJSDispatch2* objthis) override;

 private:
  ScriptProperty(ScriptFunction* getter, ScriptFunction* setter);
  void onInvalidate() override;

  ObjectRef<ScriptFunction> getter_, setter_;
};

// A class declared by a script. New instances first get the `var`s of every script class in
// their chain (base first), then run the constructor: the method named like the class, or,
// when the class has none, its superclass's.
class ScriptClass : public ClassObject {
 public:
  static ScriptClass* create(const tTJSString& name, ClassObject* superclass, ScriptFunction* memberInitializer);
  tjs_error construct(InstanceObject* instance, tjs_int numparams, tTJSVariant** param) override;

 private:
  ScriptClass(const tTJSString& name, ClassObject* superclass, ScriptFunction* memberInitializer);
  void initializeMembers(InstanceObject* instance);
  tjs_error runConstructor(InstanceObject* instance, tjs_int numparams, tTJSVariant** param);
  void onInvalidate() override;

  ObjectRef<ScriptFunction> memberInitializer_;
};

}  // namespace host::script
