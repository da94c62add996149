// Statement execution and function activation: frames, parameters, scopes with fresh cells
// for captured locals, loops, switch, try/catch, and the declarations that make objects.
//
// Variables and cells. Every local of a function has a slot in its frame. A local that an inner
// function names is `captured` (fixed by the parser) and then lives in a shared cell instead,
// frame.cells[slot], while its slot stays unused; every read and write goes through the cell. A
// closure copies the cell pointers it needs when it is made, so a cell lives as long as the
// frame or any closure holding it. Activation gives every captured local a cell (parameters
// included); entering a block gives its captured locals new ones, so the closures made in one
// pass of a loop body share that pass's variables and a later pass cannot change them.
#include "host/script/evaluator.h"

#include "host/runtime/array_object.h"
#include "host/runtime/builtin_classes.h"
#include "host/runtime/engine.h"
#include "host/runtime/run_limits.h"
#include "host/runtime/script_error.h"
#include "host/script/error_site.h"
#include "host/script/frame.h"
#include "host/script/stack_guard.h"
#include "host/script/value_stack.h"

namespace host::script {
namespace {

// Gives each captured local of the function, parameters included, a fresh cell before any
// statement runs; functions with no captured locals leave `cells` empty.
void prepareCells(Frame& frame) {
  if (!frame.function.hasCapturedLocals) return;
  // Cells are indexed by slot, so there is one entry per local, left null for locals that are not
  // captured.
  frame.cells.resize(frame.function.locals.size());
  for (const auto& local : frame.function.locals) {
    if (local->captured) frame.cells[static_cast<std::size_t>(local->slot)] = std::make_shared<tTJSVariant>();
  }
}

// The value a `catch` receives: what the script threw, or an Exception for a host error.
tTJSVariant caughtValue(const ScriptError& error) {
  // A script's `throw` gets its value back unchanged; anything else, a thrown void included,
  // becomes a new Exception holding the error's message.
  if (!error.value().IsVoid()) return error.value();
  ObjectRef<InstanceObject> exception = ObjectRef<InstanceObject>::adopt(newException(error.message()));
  return tTJSVariant(exception.get());
}

}  // namespace

void runFunction(const FunctionInfo& function, ScriptFunction* callee, iTJSDispatch2* self, tjs_int numparams,
                 tTJSVariant** param, tTJSVariant* result) {
  // Each call checks the native stack depth and counts a step before anything is set up.
  checkStackDepth();
  countStep();
  // One value per local, indexed by slot, for as long as this call lasts; the frame's `slots`
  // points into it.
  const StackWindow slots(function.locals.size());
  iTJSDispatch2* global = Engine::instance().globalObject();
  Frame frame{function, callee, self ? self : global, global, slots.values(), {}, {}};
  prepareCells(frame);
  // Made before parameters are bound because default values are evaluated through it.
  FrameRunner runner(frame);
  // Parameters: missing or void arguments take their default; name* collects the rest.
  for (std::size_t i = 0; i < function.parameters.size(); ++i) {
    const Parameter& parameter = function.parameters[i];
    const auto index = static_cast<tjs_int>(i);
    tTJSVariant value;
    if (parameter.rest) {
      ObjectRef<ArrayObject> rest = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
      // Rest collects from its own position on: f(a, r*) called with (1, 2, 3) gets a = 1 and r =
      // [2, 3]; called with (1), r is an empty array.
      for (tjs_int k = index; k < numparams; ++k) rest->add(param[k] ? *param[k] : tTJSVariant());
      value = tTJSVariant(rest.get());
    } else if (index < numparams && param[index]) {
      value = *param[index];
    }
    // A default applies to an absent or void argument: b = 5 called with (1, void) gives 5.
    // Earlier parameters are already stored, so a default can read them.
    if (value.IsVoid() && parameter.defaultValue) value = runner.evaluate(*parameter.defaultValue);
    const auto slot = static_cast<std::size_t>(parameter.local->slot);
    (parameter.local->captured ? *frame.cells[slot] : frame.slots[slot]) = std::move(value);
  }
  // The body's completion is dropped; a Return has already put its value in frame.returnValue.
  runner.executeAll(function.body);
  if (result) *result = std::move(frame.returnValue);
}

void runScriptBody(const FunctionInfo& body, iTJSDispatch2* self, tTJSVariant* completion) {
  checkStackDepth();
  const StackWindow slots(body.locals.size());
  iTJSDispatch2* global = Engine::instance().globalObject();
  Frame frame{body, nullptr, self ? self : global, global, slots.values(), {}, {}};
  // Only a script body sets `completion`; each expression statement overwrites it, so it ends as
  // the last value evaluated.
  frame.completion = completion;
  prepareCells(frame);
  FrameRunner(frame).executeAll(body.body);
}

Completion FrameRunner::executeAll(const StatementList& statements) {
  for (const StatementPtr& statement : statements) {
    const Completion completion = execute(*statement);
    // Break, Continue and Return stop the list and pass up to the loop, switch or function that
    // handles them.
    if (completion != Completion::Normal) return completion;
  }
  return Completion::Normal;
}

Completion FrameRunner::execute(const Statement& statement) {
  try {
    return executeNode(statement);
  } catch (...) {
    // Every enclosing statement catches too; noteErrorSite keeps the first site recorded, so the
    // error names the innermost statement.
    noteErrorSite(frame_.function.fileName, statement.position);
    throw;
  }
}

Completion FrameRunner::executeNode(const Statement& statement) {
  switch (statement.kind) {
    case StatementKind::Expression: {
      tTJSVariant value = evaluate(*static_cast<const ExpressionStatement&>(statement).expression);
      if (frame_.completion) *frame_.completion = std::move(value);
      return Completion::Normal;
    }
    case StatementKind::Variable:
      declareVariables(static_cast<const VariableStatement&>(statement));
      return Completion::Normal;
    case StatementKind::Block: return executeBlock(static_cast<const BlockStatement&>(statement));
    case StatementKind::If: {
      const auto& branch = static_cast<const IfStatement&>(statement);
      if (evaluate(*branch.condition).AsBool()) return execute(*branch.thenBranch);
      return branch.elseBranch ? execute(*branch.elseBranch) : Completion::Normal;
    }
    case StatementKind::While:
    case StatementKind::DoWhile:
    case StatementKind::For: return executeLoop(static_cast<const LoopStatement&>(statement));
    case StatementKind::Break: return Completion::Break;
    case StatementKind::Continue: return Completion::Continue;
    case StatementKind::Return: {
      const auto& ret = static_cast<const ValueStatement&>(statement);
      frame_.returnValue = ret.value ? evaluate(*ret.value) : tTJSVariant();
      return Completion::Return;
    }
    case StatementKind::Throw:
      // The thrown value travels inside the ScriptError and executeTry hands it to `catch` as it
      // was.
      throw ScriptError::thrown(evaluate(*static_cast<const ValueStatement&>(statement).value));
    case StatementKind::Try: return executeTry(static_cast<const TryStatement&>(statement));
    case StatementKind::Switch: return executeSwitch(static_cast<const SwitchStatement&>(statement));
    case StatementKind::Function:
      declareFunction(static_cast<const FunctionStatement&>(statement));
      return Completion::Normal;
    case StatementKind::Class: declareClass(static_cast<const ClassStatement&>(statement)); return Completion::Normal;
  }
  return Completion::Normal;
}

// Runs on entry to a block or catch handler: captured locals declared there get new cells, so
// closures made in an earlier pass keep the old ones.
void FrameRunner::enterScope(const std::vector<LocalVariable*>& declared) {
  for (const LocalVariable* local : declared) {
    if (local->captured) frame_.cells[static_cast<std::size_t>(local->slot)] = std::make_shared<tTJSVariant>();
  }
}

Completion FrameRunner::executeBlock(const BlockStatement& block) {
  enterScope(block.declared);
  return executeAll(block.statements);
}

Completion FrameRunner::executeLoop(const LoopStatement& loop) {
  if (loop.initializer) execute(*loop.initializer);
  bool first = true;
  for (;;) {
    // A do-while skips the condition on its first pass only; a missing condition, as in for(;;),
    // loops until break, return or an error.
    const bool skipCondition = first && loop.kind == StatementKind::DoWhile;
    first = false;
    countStep();
    if (!skipCondition && loop.condition && !evaluate(*loop.condition).AsBool()) return Completion::Normal;
    const Completion completion = execute(*loop.body);
    // Break ends only this loop; Continue falls through to the step just as Normal does.
    if (completion == Completion::Break) return Completion::Normal;
    if (completion == Completion::Return) return completion;
    if (loop.step) evaluate(*loop.step);
  }
}

Completion FrameRunner::executeSwitch(const SwitchStatement& statement) {
  const tTJSVariant subject = evaluate(*statement.subject);
  // `start` equal to the case count means no case has been chosen yet.
  std::size_t start = statement.cases.size();
  for (std::size_t i = 0; i < statement.cases.size() && start == statement.cases.size(); ++i) {
    const SwitchCase& candidate = statement.cases[i];
    // Labels are evaluated in order until the first match, so later labels are never evaluated:
    // subject 2 with cases 1, default, 2 picks index 2.
    if (candidate.match && subject.NormalCompare(evaluate(*candidate.match))) start = i;
  }
  // The default is used only when nothing matched: subject 5 with cases 1, default, 2 starts at
  // index 1 and falls into case 2 unless it breaks.
  for (std::size_t i = 0; i < statement.cases.size() && start == statement.cases.size(); ++i) {
    if (!statement.cases[i].match) start = i;
  }
  // Cases fall through until a break.
  for (std::size_t i = start; i < statement.cases.size(); ++i) {
    const Completion completion = executeAll(statement.cases[i].statements);
    if (completion == Completion::Break) return Completion::Normal;
    // Continue and Return leave the switch for the enclosing loop or function.
    if (completion != Completion::Normal) return completion;
  }
  return Completion::Normal;
}

Completion FrameRunner::executeTry(const TryStatement& statement) {
  tTJSVariant caught;
  try {
    return execute(*statement.body);
  } catch (const ScriptError& error) {
    caught = caughtValue(error);
    // Releases the recorded exception so the record does not keep it alive while the handler runs.
    forgetErrorSite();
  } catch (const std::exception& error) {
    // A C++ failure below the script (out of memory, ...) is caught like a host error.
    caught = caughtValue(ScriptError(tTJSString::fromUtf8(error.what())));
    forgetErrorSite();
  }
  // The handler runs outside the C++ catch block, so errors it raises start afresh.
  enterScope(statement.handler->declared);
  // The catch variable is optional; enterScope has already given it a fresh cell when it is
  // captured.
  if (statement.caught) localVariable(*statement.caught) = caught;
  // Drops this function's copy so the handler's variable is the one holding the value here.
  caught.Clear();
  return executeAll(statement.handler->statements);
}

void FrameRunner::declareVariables(const VariableStatement& statement) {
  for (const VariableDeclaration& declaration : statement.declarations) {
    // Initializers run in declaration order; a declaration without one gets void.
    tTJSVariant value = declaration.initializer ? evaluate(*declaration.initializer) : tTJSVariant();
    // Declarations that bound no local become members through defineMember.
    if (declaration.local) {
      localVariable(*declaration.local) = std::move(value);
    } else {
      defineMember(declaration.name, value);
    }
  }
}

ObjectRef<ScriptFunction> FrameRunner::makeClosure(const std::shared_ptr<FunctionInfo>& function,
                                                   ClassObject* superclass) {
  std::vector<Cell> upvalues;
  upvalues.reserve(function->upvalues.size());
  for (const UpvalueSource& source : function->upvalues) {
    // A local of this frame shares its cell; the enclosing function itself gets a new cell holding
    // this frame's callee; anything else passes on the running function's own upvalue at that
    // index.
    if (source.enclosingLocal) {
      Cell& cell = frame_.cells[static_cast<std::size_t>(source.enclosingLocal->slot)];
      // A captured local no scope has given a cell yet gets one here, kept in the frame so later
      // accesses share it.
      if (!cell) cell = std::make_shared<tTJSVariant>();
      upvalues.push_back(cell);
    } else if (source.enclosingCallee) {
      upvalues.push_back(std::make_shared<tTJSVariant>(tTJSVariant(frame_.callee)));
    } else {
      upvalues.push_back(frame_.callee->upvalue(source.enclosingUpvalue));
    }
  }
  return ObjectRef<ScriptFunction>::adopt(ScriptFunction::create(function, std::move(upvalues), superclass));
}

void FrameRunner::declareFunction(const FunctionStatement& statement) {
  ObjectRef<ScriptFunction> function = makeClosure(statement.function);
  if (statement.local) {
    // A local function keeps this frame's `this` as its context.
    localVariable(*statement.local) = tTJSVariant(function.get(), frame_.self);
  } else {
    // A member function runs with whatever object it is called on.
    defineMember(statement.function->name, tTJSVariant(function.get()));
  }
}

void FrameRunner::declareClass(const ClassStatement& statement) {
  ClassObject* superclass = nullptr;
  // Holds the evaluated superclass for the whole declaration, so the raw `superclass` pointer
  // taken from it points at an object this variable refers to.
  tTJSVariant superclassValue;
  if (statement.superclass) {
    superclassValue = evaluate(*statement.superclass);
    // Only a non-null object can be a class; anything else becomes a null pointer and fails the
    // check below.
    HostObject* object = superclassValue.Type() == tvtObject && superclassValue.AsObjectNoAddRef()
                             ? asHostObject(superclassValue.AsObjectNoAddRef())
                             : nullptr;
    superclass = dynamic_cast<ClassObject*>(object);
    if (!superclass) throwError(tTJSString(u"a class can only extend a class"));
  }
  // Every closure of the class receives the superclass, which superMember reads back through the
  // running function to resolve `super`.
  ObjectRef<ScriptFunction> initializer = makeClosure(statement.memberInitializer, superclass);
  ObjectRef<ScriptClass> scriptClass =
      ObjectRef<ScriptClass>::adopt(ScriptClass::create(tTJSString(statement.name), superclass, initializer.get()));
  for (const auto& method : statement.methods) {
    ObjectRef<ScriptFunction> function = makeClosure(method, superclass);
    scriptClass->members().set(method->name, tTJSVariant(function.get()));
  }
  for (const PropertyDefinition& property : statement.properties) {
    ObjectRef<ScriptFunction> getter =
        property.getter ? makeClosure(property.getter, superclass) : ObjectRef<ScriptFunction>();
    ObjectRef<ScriptFunction> setter =
        property.setter ? makeClosure(property.setter, superclass) : ObjectRef<ScriptFunction>();
    ObjectRef<ScriptProperty> object =
        ObjectRef<ScriptProperty>::adopt(ScriptProperty::create(getter.get(), setter.get()));
    scriptClass->members().set(property.name, tTJSVariant(object.get()));
  }
  const tTJSVariant value(scriptClass.get());
  if (statement.local) {
    localVariable(*statement.local) = value;
  } else {
    defineMember(statement.name, value);
  }
}

}  // namespace host::script
