// One activation of a function and the evaluator that walks its body (statements in
// evaluator.cpp, expressions in expressions.cpp, assignable places in places.cpp).
#pragma once

#include <array>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "host/runtime/script_error.h"
#include "host/script/ast.h"
#include "host/script/script_objects.h"
#include "host/script/value_stack.h"

namespace host::script {

struct Frame {
  const FunctionInfo& function;
  ScriptFunction* callee;   // null for a script body
  iTJSDispatch2* self;      // `this`; null only when no global object exists any more
  iTJSDispatch2* global;    // the global object when the activation began (null after shutdown)
  tTJSVariant* slots;       // one per local, on the value stack
  std::vector<Cell> cells;  // parallel to slots; used by captured locals
  tTJSVariant returnValue;
  tTJSVariant* completion = nullptr;  // script bodies: the last expression statement's value
};

enum class Completion { Normal, Break, Continue, Return };

// A call's arguments on the value stack, and the array of pointers the dispatch interface takes.
class ArgumentList {
 public:
  explicit ArgumentList(std::size_t count);
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;

  tTJSVariant& operator[](std::size_t index) const { return window_.values()[index]; }
  tjs_int count() const { return count_; }
  tTJSVariant** pointers() { return pointers_; }

 private:
  StackWindow window_;
  std::array<tTJSVariant*, 8> inlinePointers_;
  std::vector<tTJSVariant*> morePointers_;  // only for calls with more arguments than that
  tTJSVariant** pointers_;
  tjs_int count_;
};

// Where a value is read from and written to: a variable, a bare name (member of `this`, then
// of the global object), a named member or an indexed element of a value.
struct Place {
  enum class Kind { Variable, Callee, Bare, Member, Indexed };
  Kind kind = Kind::Variable;
  tTJSVariant* variable = nullptr;  // Variable: the slot or cell contents
  const NameExpression* bare = nullptr;
  tTJSVariant object;                        // Member, Indexed: the value the member belongs to
  const MemberExpression* member = nullptr;  // Member: its name, interned name and hint cell
  tTJSVariant key;                           // Indexed
};

class FrameRunner {
 public:
  explicit FrameRunner(Frame& frame) : frame_(frame) {}

  Completion executeAll(const StatementList& statements);
  tTJSVariant evaluate(const Expression& expression);

 private:
  // evaluator.cpp
  Completion execute(const Statement& statement);
  Completion executeNode(const Statement& statement);
  Completion executeBlock(const BlockStatement& block);
  Completion executeLoop(const LoopStatement& loop);
  Completion executeSwitch(const SwitchStatement& statement);
  Completion executeTry(const TryStatement& statement);
  void declareVariables(const VariableStatement& statement);
  void declareFunction(const FunctionStatement& statement);
  void declareClass(const ClassStatement& statement);
  void enterScope(const std::vector<LocalVariable*>& declared);

  // expressions.cpp
  tTJSVariant evaluateNode(const Expression& expression);
  tTJSVariant evaluateName(const NameExpression& name);
  tTJSVariant evaluateUnary(const UnaryExpression& unary);
  tTJSVariant evaluateAssign(const AssignExpression& assign);
  tTJSVariant evaluateUpdate(const UpdateExpression& update);
  tTJSVariant evaluateCall(const CallExpression& call);
  tTJSVariant evaluateNew(const CallExpression& call);
  tTJSVariant evaluateTypeof(const PlaceOperatorExpression& expression);
  tTJSVariant evaluateInstanceof(const PairExpression& expression);
  tTJSVariant evaluateIncontextof(const PairExpression& expression);
  tTJSVariant arrayLiteral(const ArrayLiteralExpression& literal);
  tTJSVariant dictionaryLiteral(const DictionaryLiteralExpression& literal);
  tTJSVariant superMember(const SuperExpression& expression, tjs_uint32 flag);
  void evaluateArguments(const std::vector<ExpressionPtr>& arguments, ArgumentList& values);
  // The value without a copy when it already lives in a constant or a local slot; otherwise
  // evaluated into `scratch`. Only for a value used before anything else runs.
  const tTJSVariant& valueOf(const Expression& expression, tTJSVariant& scratch);

  // places.cpp
  Place placeOf(const Expression& target);
  tTJSVariant load(Place& place, tjs_uint32 flag = 0);
  // Like load, but false when the member does not exist (typeof).
  bool loadIfExists(Place& place, tTJSVariant& value, tjs_uint32 flag = 0);
  void store(Place& place, const tTJSVariant& value);
  bool remove(Place& place);
  tTJSVariant& localVariable(const LocalVariable& local);
  tTJSVariant& upvalueVariable(int index);
  // Bare names: `this` first, then the global object.
  bool readBare(const NameExpression& name, tjs_uint32 flag, tTJSVariant& result, iTJSDispatch2** foundOn = nullptr);
  std::array<iTJSDispatch2*, 2> bareOwners() const;
  // Where the value a name stands for is stored, when it can be used there: a plain local's slot,
  // or for a bare name that is an own member of the object it is found on first, when that
  // object is a plain instance (the global object at the top level), the member's value. Reading
  // and writing a value that is no object there is what readBare and writeBare do. Else null.
  tTJSVariant* storedValueOf(const Expression& expression);
  // obj[i] for an Array held in a plain local or an own member of a plain instance, with an index
  // that runs nothing when evaluated (constants, plain locals, an operator over them) and an
  // element that is no object: read straight from the array, which nothing can change or free
  // meanwhile. False, having changed nothing, for every other case.
  bool readElementInPlace(const IndexExpression& index, tTJSVariant& value);
  void writeBare(const NameExpression& name, const tTJSVariant& value);
  // A member of `this` declared by `var`, `function` or `class` at the outermost level.
  void defineMember(const std::u16string& name, const tTJSVariant& value);

  // A closure over the current frame's cells.
  ObjectRef<ScriptFunction> makeClosure(const std::shared_ptr<FunctionInfo>& function,
                                        ClassObject* superclass = nullptr);
  iTJSDispatch2* global() const { return frame_.global; }

  Frame& frame_;
};

// A local slot only this frame's own code can change (no closure holds it).
inline const LocalVariable* plainLocal(const Expression& expression) {
  if (expression.kind != ExpressionKind::Name) return nullptr;
  const auto& name = static_cast<const NameExpression&>(expression);
  if (name.binding.kind != BindingKind::Local || name.binding.local->captured) return nullptr;
  return name.binding.local;
}

// The object itself when it is exactly of type T (a type_info of the host's own types is unique
// in the program); null for anything else, plug-in objects included. Lets hot paths do what a
// host object's member function would do without the virtual calls in between.
template <typename T>
T* exactly(iTJSDispatch2* object) {
  return &typeid(*object) == &typeid(T) ? static_cast<T*>(object) : nullptr;
}

// checkResult, with the member name made only when there is an error to name it in.
template <typename Name>
void checkNamed(tjs_error result, const Name& name) {
  if (result < 0) checkResult(result, tTJSString(name));
}

// The object a member access on `value` goes to, and the `this` it runs with (the value's
// context if it has one). ScriptError for void, null and other non-objects.
struct MemberTarget {
  iTJSDispatch2* object;
  iTJSDispatch2* objthis;
};
// The whole check, out of line: memberTarget's path for values it cannot take inline.
MemberTarget memberTargetOrError(const tTJSVariant& value, std::u16string_view name);
inline MemberTarget memberTarget(const tTJSVariant& value, std::u16string_view name) {
  if (value.Type() == tvtObject) {
    const tTJSVariantClosure& closure = value.AsObjectClosureNoAddRef();
    if (closure.Object) return {closure.Object, closure.ObjThis ? closure.ObjThis : closure.Object};
  }
  return memberTargetOrError(value, name);
}

// Reads `member` of `object` (primitive values' members included); false when it does not exist.
// ScriptError for values without members and for failed reads.
bool readNamedMember(const tTJSVariant& object, const MemberExpression& member, tTJSVariant& value,
                     tjs_uint32 flag = 0);
// The member name an index value stands for; ScriptError for objects.
tTJSString keyText(const tTJSVariant& key);

}  // namespace host::script
