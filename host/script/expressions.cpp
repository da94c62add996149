// Expression evaluation: operators come from the runtime's value operations, member access and
// calls go through iTJSDispatch2 exactly as a plug-in would see them.
#include <cstdint>

#include "host/runtime/array_object.h"
#include "host/runtime/dictionary_object.h"
#include "host/runtime/engine.h"
#include "host/runtime/script_error.h"
#include "host/runtime/variant_operations.h"
#include "host/script/error_site.h"
#include "host/script/evaluator.h"
#include "host/script/frame.h"
#include "host/script/primitive_members.h"
#include "host/script/stack_guard.h"

namespace host::script {
namespace {

// Comparisons and logical operators give the integers 1 and 0.
tTJSVariant truth(bool value) { return tTJSVariant(static_cast<tTVInteger>(value ? 1 : 0)); }

using Unsigned = std::uint64_t;
// Arithmetic is done in unsigned 64-bit, where overflow wraps, then cast back: the largest integer
// plus 1 gives the most negative one, with no signed overflow.
tTVInteger wrap(Unsigned value) { return static_cast<tTVInteger>(value); }

// The common integer-integer cases, computed here as the value operations would (wrapping
// arithmetic, the same comparisons); false for everything else.
bool integerBinary(BinaryOperator op, tTVInteger x, tTVInteger y, tTJSVariant& result) {
  // Divide, IntegerDivide and the shifts are not handled here; the default case sends them to the
  // general path.
  switch (op) {
    case BinaryOperator::Add: result = wrap(static_cast<Unsigned>(x) + static_cast<Unsigned>(y)); return true;
    case BinaryOperator::Subtract: result = wrap(static_cast<Unsigned>(x) - static_cast<Unsigned>(y)); return true;
    case BinaryOperator::Multiply: result = wrap(static_cast<Unsigned>(x) * static_cast<Unsigned>(y)); return true;
    case BinaryOperator::Modulo:
      if (y == 0) return false;  // the error comes from the general path
      // Both operands must fit in 32 bits, and y == -1 is excluded because the smallest 32-bit
      // value % -1 overflows. Remainders truncate toward zero: -7 % 3 gives -1.
      if (x == static_cast<std::int32_t>(x) && y == static_cast<std::int32_t>(y) && y != -1) {
        // The same remainder; a 32-bit division is several times faster than a 64-bit one.
        result = tTVInteger{static_cast<std::int32_t>(x) % static_cast<std::int32_t>(y)};
        return true;
      }
      // Any x % -1 is 0; giving it directly avoids the overflow of the smallest 64-bit value % -1.
      result = y == -1 ? tTVInteger{0} : x % y;
      return true;
    case BinaryOperator::BitAnd: result = x & y; return true;
    case BinaryOperator::BitOr: result = x | y; return true;
    case BinaryOperator::BitXor: result = x ^ y; return true;
    case BinaryOperator::Equal:
    // Between two integers loose and strict equality agree, so both share one test.
    case BinaryOperator::StrictEqual: result = truth(x == y); return true;
    case BinaryOperator::NotEqual:
    case BinaryOperator::StrictNotEqual: result = truth(x != y); return true;
    case BinaryOperator::Less: result = truth(x < y); return true;
    case BinaryOperator::Greater: result = truth(x > y); return true;
    case BinaryOperator::LessEqual: result = truth(x <= y); return true;
    case BinaryOperator::GreaterEqual: result = truth(x >= y); return true;
    default: return false;
  }
}

// Two integers try the fast path first; when it declines, as for division or modulo by zero, or
// either operand has another type, the runtime's value operations decide.
tTJSVariant applyBinary(BinaryOperator op, const tTJSVariant& a, const tTJSVariant& b) {
  if (a.Type() == tvtInteger && b.Type() == tvtInteger) {
    tTJSVariant result;
    if (integerBinary(op, a.AsInteger(), b.AsInteger(), result)) return result;
  }
  switch (op) {
    case BinaryOperator::Add: return a + b;
    case BinaryOperator::Subtract: return subtract(a, b);
    case BinaryOperator::Multiply: return multiply(a, b);
    case BinaryOperator::Divide: return divide(a, b);
    case BinaryOperator::IntegerDivide: return integerDivide(a, b);
    case BinaryOperator::Modulo: return modulo(a, b);
    case BinaryOperator::BitAnd: return bitAnd(a, b);
    case BinaryOperator::BitOr: return bitOr(a, b);
    case BinaryOperator::BitXor: return bitXor(a, b);
    case BinaryOperator::ShiftLeft: return shiftLeft(a, b);
    case BinaryOperator::ShiftRight: return shiftRightArithmetic(a, b);
    case BinaryOperator::ShiftRightUnsigned: return shiftRightLogical(a, b);
    case BinaryOperator::Equal: return truth(a.NormalCompare(b));
    case BinaryOperator::NotEqual: return truth(!a.NormalCompare(b));
    case BinaryOperator::StrictEqual: return truth(a.DiscernCompare(b));
    case BinaryOperator::StrictNotEqual: return truth(!a.DiscernCompare(b));
    case BinaryOperator::Less: return truth(lessThan(a, b));
    case BinaryOperator::Greater: return truth(greaterThan(a, b));
    // With no separate less-or-equal operation, it combines lessThan with loose equality;
    // GreaterEqual does the same with greaterThan.
    case BinaryOperator::LessEqual: return truth(lessThan(a, b) || a.NormalCompare(b));
    case BinaryOperator::GreaterEqual: return truth(greaterThan(a, b) || a.NormalCompare(b));
  }
  return tTJSVariant();
}

tTJSString quoted(std::u16string_view name) { return tTJSString(u"\"") + tTJSString(name) + tTJSString(u"\""); }

// A call's result code as an error: calling something that is no function says so.
void checkCall(tjs_error hr, std::u16string_view name) {
  // Both codes mean the target cannot be called; with a name the message reads "f" is not a
  // function.
  if (hr == TJS_E_NOTIMPL || hr == TJS_E_INVALIDTYPE) {
    throwError(name.empty() ? tTJSString(u"the value is not a function")
                            : quoted(name) + tTJSString(u" is not a function"));
  }
  // Any other failure code is reported through checkNamed with the name.
  checkNamed(hr, name);
}

// Calls a closure as callClosure does. A valid script function runs straight away: the caller
// holds a reference to it for the call (the value it was read into), and its own call() would
// only take another one.
tjs_error callHeld(const tTJSVariantClosure& function, tTJSVariant* result, ArgumentList& arguments,
                   iTJSDispatch2* objthis) {
  // Only a valid object of exactly ScriptFunction runs directly; any other object, or an
  // invalidated script function, goes through callClosure. The closure's own context wins over
  // `objthis`, so (f incontextof o)() runs with o.
  if (ScriptFunction* script = exactly<ScriptFunction>(function.Object); script && script->isValid()) {
    runFunction(script->info(), script, function.ObjThis ? function.ObjThis : objthis, arguments.count(),
                arguments.pointers(), result);
    return TJS_S_OK;
  }
  return callClosure(function, result, arguments.count(), arguments.pointers(), objthis);
}

// Calls a value holding a function; `objthis` is used when it has no context of its own.
tTJSVariant callValue(const tTJSVariant& function, ArgumentList& arguments, iTJSDispatch2* objthis,
                      std::u16string_view name) {
  // A non-object or a null object cannot be called; the message gives the type, or null for a null
  // object.
  if (function.Type() != tvtObject || !function.AsObjectNoAddRef()) {
    throwError((name.empty() ? tTJSString(u"the value") : quoted(name)) + tTJSString(u" is not a function (it is ") +
               tTJSString(function.Type() == tvtObject ? u"null" : typeName(function.Type())) + tTJSString(u")"));
  }
  tTJSVariant result;
  // Failure codes go through checkCall, so a target that refuses the call is reported as not a
  // function.
  checkCall(callHeld(function.AsObjectClosureNoAddRef(), &result, arguments, objthis), name);
  return result;
}

// What InstanceObject::invokeMember does (read the member, then call it with the instance as
// `this`), with the call going through callHeld.
tjs_error invokeOnInstance(InstanceObject* instance, const tjs_char* name, tjs_uint32* hint, tTJSVariant* result,
                           ArgumentList& arguments, iTJSDispatch2* objthis) {
  tTJSVariant function;
  // TJS_MEMBERMUSTEXIST makes a missing member a failure code, returned as it is before any call.
  const tjs_error hr = instance->readMember(TJS_MEMBERMUSTEXIST, name, hint, &function, objthis);
  if (hr < 0) return hr;
  // A member that is not a non-null object yields TJS_E_INVALIDTYPE, which checkCall reports as
  // not a function.
  if (function.Type() != tvtObject || !function.AsObjectNoAddRef()) return TJS_E_INVALIDTYPE;
  // With no objthis given, the instance itself is `this`.
  return callHeld(function.AsObjectClosureNoAddRef(), result, arguments, objthis ? objthis : instance);
}

// Evaluating it changes nothing a value read before it could depend on.
bool leavesLocalsAlone(const Expression& expression) {
  // Only constants and names count; the Binary case uses this to decide whether its left operand
  // may be read by reference.
  return expression.kind == ExpressionKind::Constant || expression.kind == ExpressionKind::Name;
}

}  // namespace

// The values live in a StackWindow; the pointer array uses the inline buffer when it is large
// enough and a vector otherwise.
ArgumentList::ArgumentList(std::size_t count) : window_(count), count_(static_cast<tjs_int>(count)) {
  if (count <= inlinePointers_.size()) {
    pointers_ = inlinePointers_.data();
  } else {
    morePointers_.resize(count);
    pointers_ = morePointers_.data();
  }
  // Each pointer refers to the window's value of the same index, giving the tTJSVariant** form
  // that calls take.
  for (std::size_t i = 0; i < count; ++i) pointers_[i] = &window_.values()[i];
}

// Returns a reference, with no copy, for a constant or a plain local; any other expression is
// evaluated into `scratch`. The reference stays valid only while that slot and `scratch` are not
// changed.
const tTJSVariant& FrameRunner::valueOf(const Expression& expression, tTJSVariant& scratch) {
  if (expression.kind == ExpressionKind::Constant) return static_cast<const ConstantExpression&>(expression).value;
  if (const LocalVariable* local = plainLocal(expression)) return frame_.slots[static_cast<std::size_t>(local->slot)];
  scratch = evaluate(expression);
  return scratch;
}

tTJSVariant FrameRunner::evaluate(const Expression& expression) {
  // Leaves neither recurse nor fail: no stack check, no error site.
  if (expression.kind == ExpressionKind::Constant) return static_cast<const ConstantExpression&>(expression).value;
  if (const LocalVariable* local = plainLocal(expression)) return frame_.slots[static_cast<std::size_t>(local->slot)];
  try {
    // A name nests nothing; long operator chains nest as deeply as calls do.
    if (expression.kind == ExpressionKind::Name) return evaluateName(static_cast<const NameExpression&>(expression));
    // Every non-leaf node passes this check, so deep nesting of operators is limited just as deep
    // calls are.
    checkStackDepth();
    return evaluateNode(expression);
  } catch (...) {
    // Each enclosing expression and statement catches too; noteErrorSite keeps the innermost
    // position.
    noteErrorSite(frame_.function.fileName, expression.position);
    throw;
  }
}

tTJSVariant FrameRunner::evaluateNode(const Expression& expression) {
  switch (expression.kind) {
    case ExpressionKind::Constant: return static_cast<const ConstantExpression&>(expression).value;
    case ExpressionKind::Name: return evaluateName(static_cast<const NameExpression&>(expression));
    case ExpressionKind::This: return tTJSVariant(frame_.self);
    case ExpressionKind::Global: return tTJSVariant(global());
    // Passes no flag here, while the call path passes TJS_IGNOREPROP.
    case ExpressionKind::Super: return superMember(static_cast<const SuperExpression&>(expression), 0);
    case ExpressionKind::ArrayLiteral: return arrayLiteral(static_cast<const ArrayLiteralExpression&>(expression));
    case ExpressionKind::DictionaryLiteral:
      return dictionaryLiteral(static_cast<const DictionaryLiteralExpression&>(expression));
    case ExpressionKind::FunctionLiteral: {
      // A function expression runs with the `this` it was made under, unless called otherwise
      // through incontextof.
      ObjectRef<ScriptFunction> closure =
          makeClosure(static_cast<const FunctionLiteralExpression&>(expression).function);
      return tTJSVariant(closure.get(), frame_.self);
    }
    case ExpressionKind::Unary: return evaluateUnary(static_cast<const UnaryExpression&>(expression));
    case ExpressionKind::Binary: {
      const auto& binary = static_cast<const BinaryExpression&>(expression);
      // The left value is copied unless the right side cannot change it.
      tTJSVariant leftScratch, rightScratch;
      // In i + (i = 5), with i a local, the right side is an assignment, so i's old value is
      // copied first and the sum uses it; in i + 1 the left is read in place.
      const tTJSVariant& left = leavesLocalsAlone(*binary.right) ? valueOf(*binary.left, leftScratch)
                                                                 : (leftScratch = evaluate(*binary.left));
      return applyBinary(binary.op, left, valueOf(*binary.right, rightScratch));
    }
    case ExpressionKind::Logical: {
      const auto& logical = static_cast<const LogicalExpression&>(expression);
      tTJSVariant scratch;
      const bool left = valueOf(*logical.left, scratch).AsBool();
      // && stops on a false left and || on a true one. The result is always 1 or 0, never an
      // operand: "a" || 0 gives 1.
      if (logical.isAnd ? !left : left) return truth(left);
      // The left value is already a bool, so reusing `scratch` for the right side loses nothing.
      return truth(valueOf(*logical.right, scratch).AsBool());
    }
    case ExpressionKind::Conditional: {
      const auto& conditional = static_cast<const ConditionalExpression&>(expression);
      tTJSVariant scratch;
      const bool condition = valueOf(*conditional.condition, scratch).AsBool();
      // Only the chosen branch is evaluated.
      return evaluate(condition ? *conditional.whenTrue : *conditional.whenFalse);
    }
    case ExpressionKind::Assign: return evaluateAssign(static_cast<const AssignExpression&>(expression));
    case ExpressionKind::Update: return evaluateUpdate(static_cast<const UpdateExpression&>(expression));
    case ExpressionKind::Member: {
      // Read straight from the object: no place to build, and a local holding it is not copied.
      const auto& member = static_cast<const MemberExpression&>(expression);
      tTJSVariant scratch, value;
      // A member that readNamedMember cannot read gives void, not an error.
      if (!readNamedMember(valueOf(*member.object, scratch), member, value)) value.Clear();
      return value;
    }
    case ExpressionKind::Index: {
      tTJSVariant value;
      // The element is first read where it is stored; only otherwise is a place built and loaded.
      if (readElementInPlace(static_cast<const IndexExpression&>(expression), value)) return value;
      Place place = placeOf(expression);
      return load(place);
    }
    case ExpressionKind::Call: return evaluateCall(static_cast<const CallExpression&>(expression));
    case ExpressionKind::New: return evaluateNew(static_cast<const CallExpression&>(expression));
    case ExpressionKind::Delete: {
      Place place = placeOf(*static_cast<const PlaceOperatorExpression&>(expression).operand);
      // delete yields 1 or 0 from remove on the place.
      return truth(remove(place));
    }
    case ExpressionKind::Typeof: return evaluateTypeof(static_cast<const PlaceOperatorExpression&>(expression));
    case ExpressionKind::Instanceof: return evaluateInstanceof(static_cast<const PairExpression&>(expression));
    case ExpressionKind::Incontextof: return evaluateIncontextof(static_cast<const PairExpression&>(expression));
    case ExpressionKind::PropertyReference: {
      Place place = placeOf(*static_cast<const PlaceOperatorExpression&>(expression).operand);
      // TJS_IGNOREPROP makes the load return a property object itself rather than calling its
      // getter.
      return load(place, TJS_IGNOREPROP);
    }
    case ExpressionKind::Comma: {
      const auto& pair = static_cast<const PairExpression&>(expression);
      // The left value is evaluated for its effects only.
      evaluate(*pair.left);
      return evaluate(*pair.right);
    }
  }
  return tTJSVariant();
}

tTJSVariant FrameRunner::evaluateName(const NameExpression& name) {
  // Locals, upvalues and the running function itself resolve with no lookup; only Member bindings
  // search objects through readBare.
  switch (name.binding.kind) {
    case BindingKind::Local: return localVariable(*name.binding.local);
    case BindingKind::Upvalue: return upvalueVariable(name.binding.upvalue);
    case BindingKind::Callee: return tTJSVariant(frame_.callee);
    case BindingKind::Member: break;
  }
  tTJSVariant value;
  // A missing name is an error here; typeof handles member-bound names through a place and gives
  // "undefined" for them instead.
  if (!readBare(name, 0, value)) throwError(quoted(name.name) + tTJSString(u" is not defined"));
  return value;
}

tTJSVariant FrameRunner::evaluateUnary(const UnaryExpression& unary) {
  // The operand is evaluated once, before the operator is chosen.
  const tTJSVariant operand = evaluate(*unary.operand);
  switch (unary.op) {
    case UnaryOperator::Not: return truth(!operand.AsBool());
    case UnaryOperator::BitNot: return bitNot(operand);
    case UnaryOperator::Negate: return negate(operand);
    case UnaryOperator::Plus: return toNumber(operand);
    case UnaryOperator::ToInteger: return tTJSVariant(operand.AsInteger());
    case UnaryOperator::ToReal: return tTJSVariant(operand.AsReal());
    case UnaryOperator::ToString: return tTJSVariant(operand.AsString());
    case UnaryOperator::Invalidate: {
      // memberTarget supplies the object and its `this`; the invalidate expression itself yields
      // void.
      const MemberTarget target = memberTarget(operand, u"");
      checkResult(target.object->invalidate(0, nullptr, nullptr, target.objthis));
      return tTJSVariant();
    }
    case UnaryOperator::IsValid: {
      // For a non-object only void is invalid: isvalid 0 gives 1.
      if (operand.Type() != tvtObject) return truth(!operand.IsVoid());
      iTJSDispatch2* object = operand.AsObjectNoAddRef();
      // A null object is invalid; otherwise the object answers, and only TJS_S_TRUE counts as
      // valid.
      return truth(object && object->isValidObject(0, nullptr, nullptr, object) == TJS_S_TRUE);
    }
  }
  return tTJSVariant();
}

tTJSVariant FrameRunner::evaluateAssign(const AssignExpression& assign) {
  // Plain stores to names need no place: finding a name has no effects to order.
  if (assign.compound == CompoundOperator::None && assign.target->kind == ExpressionKind::Name) {
    if (const LocalVariable* local = plainLocal(*assign.target)) {
      tTJSVariant& slot = frame_.slots[static_cast<std::size_t>(local->slot)];
      // The value is stored in the slot and the slot's value returned, so a = b = 3 leaves both at
      // 3.
      slot = evaluate(*assign.value);
      return slot;
    }
    const auto& name = static_cast<const NameExpression&>(*assign.target);
    // Member-bound names are written through writeBare; upvalues and the callee take the general
    // path below.
    if (name.binding.kind == BindingKind::Member) {
      tTJSVariant value = evaluate(*assign.value);
      writeBare(name, value);
      return value;
    }
  }
  // The target's place is built before the right side runs, so a[i()] = j() calls i before j, and
  // a[f()] += 1 calls f only once.
  Place place = placeOf(*assign.target);
  tTJSVariant value;
  switch (assign.compound) {
    case CompoundOperator::None: value = evaluate(*assign.value); break;
    case CompoundOperator::Binary: {
      // The current value is loaded before the right side runs: with x = 1, x += (x = 10) computes
      // 1 + 10 and stores 11.
      const tTJSVariant current = load(place);
      value = applyBinary(assign.op, current, evaluate(*assign.value));
      break;
    }
    case CompoundOperator::LogicalAnd:
    case CompoundOperator::LogicalOr: {
      // &&= and ||= always store, and they store 1 or 0: with x = 5, x ||= f() stores 1 without
      // calling f; with x = 0, x &&= f() stores 0 without calling f.
      const bool current = load(place).AsBool();
      const bool isAnd = assign.compound == CompoundOperator::LogicalAnd;
      value = truth((isAnd ? !current : current) ? current : evaluate(*assign.value).AsBool());
      break;
    }
  }
  store(place, value);
  return value;
}

tTJSVariant FrameRunner::evaluateUpdate(const UpdateExpression& update) {
  // An integer in a local or in a plain instance's own member is stepped where it is stored.
  if (tTJSVariant* stored = storedValueOf(*update.target); stored && stored->Type() == tvtInteger) {
    const tTVInteger before = stored->AsInteger();
    const tTVInteger after =
        wrap(update.increment ? static_cast<Unsigned>(before) + 1 : static_cast<Unsigned>(before) - 1);
    *stored = after;
    return tTJSVariant(update.prefix ? after : before);
  }
  Place place = placeOf(*update.target);
  tTJSVariant before = load(place);
  // The runtime's increment and decrement handle values that are not integers.
  tTJSVariant after = update.increment ? increment(before) : decrement(before);
  store(place, after);
  return update.prefix ? after : before;
}

void FrameRunner::evaluateArguments(const std::vector<ExpressionPtr>& arguments, ArgumentList& values) {
  // Arguments are evaluated left to right into the list's own values, which its pointers already
  // reference.
  for (std::size_t i = 0; i < arguments.size(); ++i) values[i] = evaluate(*arguments[i]);
}

tTJSVariant FrameRunner::evaluateCall(const CallExpression& call) {
  const Expression& callee = *call.callee;
  switch (callee.kind) {
    case ExpressionKind::Member: {
      // obj.name(...) asks the object itself, as the engine does, so objects whose methods are
      // not readable members (plug-in objects) work too.
      const auto& member = static_cast<const MemberExpression&>(callee);
      // The object is evaluated before the arguments, and the member is looked up only after both.
      const tTJSVariant object = evaluate(*member.object);
      ArgumentList arguments(call.arguments.size());
      evaluateArguments(call.arguments, arguments);
      const tjs_int count = arguments.count();
      tTJSVariant result;
      // A non-object value first tries the primitive members; when callPrimitiveMember declines,
      // it continues to memberTarget like an object.
      if (object.Type() != tvtObject && callPrimitiveMember(object, member.name, count, arguments.pointers(), result)) {
        return result;
      }
      const MemberTarget target = memberTarget(object, member.name);
      // An exact InstanceObject goes through invokeOnInstance so a script method runs directly;
      // other objects get invokeMember with the member's hint.
      if (InstanceObject* instance = exactly<InstanceObject>(target.object)) {
        checkCall(invokeOnInstance(instance, member.symbol.c_str(), &member.hint, &result, arguments, target.objthis),
                  member.name);
        return result;
      }
      checkCall(target.object->invokeMember(0, member.symbol.c_str(), &member.hint, &result, count,
                                            arguments.pointers(), target.objthis),
                member.name);
      return result;
    }
    case ExpressionKind::Name: {
      const auto& name = static_cast<const NameExpression&>(callee);
      // A function calling itself by its own name runs with the current `this`.
      if (name.binding.kind == BindingKind::Callee) {
        ArgumentList arguments(call.arguments.size());
        evaluateArguments(call.arguments, arguments);
        tTJSVariant result;
        checkCall(frame_.callee->call(&result, arguments.count(), arguments.pointers(), frame_.self), name.name);
        return result;
      }
      if (name.binding.kind == BindingKind::Member) {
        // Read first, then call with the object it was found on as `this`: a failure inside
        // the function must not send the call on to the global object as well.
        tTJSVariant function;
        iTJSDispatch2* owner = nullptr;
        // The name is read before the arguments, so a missing name fails before any argument is
        // evaluated.
        if (!readBare(name, 0, function, &owner)) throwError(quoted(name.name) + tTJSString(u" is not defined"));
        ArgumentList arguments(call.arguments.size());
        evaluateArguments(call.arguments, arguments);
        // The owner readBare found serves as `this` when the function value has no context of its
        // own.
        return callValue(function, arguments, owner, name.name);
      }
      const tTJSVariant function = evaluateName(name);
      ArgumentList arguments(call.arguments.size());
      evaluateArguments(call.arguments, arguments);
      // No fallback `this` is given; only the function value's own context applies.
      return callValue(function, arguments, nullptr, name.name);
    }
    case ExpressionKind::Super: {
      const auto& super = static_cast<const SuperExpression&>(callee);
      // The member is read with TJS_IGNOREPROP and called with the current `this`, so super.f(x)
      // runs the superclass's f on this instance.
      const tTJSVariant function = superMember(super, TJS_IGNOREPROP);
      ArgumentList arguments(call.arguments.size());
      evaluateArguments(call.arguments, arguments);
      return callValue(function, arguments, frame_.self, super.name);
    }
    default: {
      // Anything else (a[i](), f(x)(y), (g incontextof o)()) is called as a value.
      const tTJSVariant function = evaluate(callee);
      ArgumentList arguments(call.arguments.size());
      evaluateArguments(call.arguments, arguments);
      // With no name, error messages speak of the value.
      return callValue(function, arguments, nullptr, u"");
    }
  }
}

tTJSVariant FrameRunner::evaluateNew(const CallExpression& call) {
  const tTJSVariant classValue = evaluate(*call.callee);
  ArgumentList arguments(call.arguments.size());
  evaluateArguments(call.arguments, arguments);
  // The class is checked only after the arguments are evaluated, so their effects happen even when
  // `new` fails.
  if (classValue.Type() != tvtObject || !classValue.AsObjectNoAddRef()) {
    throwError(tTJSString(u"'new' needs a class, not ") +
               tTJSString(classValue.Type() == tvtObject ? u"null" : typeName(classValue.Type())));
  }
  const MemberTarget target = memberTarget(classValue, u"");
  iTJSDispatch2* created = nullptr;
  const tjs_error hr =
      target.object->createNew(0, nullptr, nullptr, &created, arguments.count(), arguments.pointers(), target.objthis);
  // TJS_E_NOTIMPL gets its own message; other failure codes go through checkResult.
  if (hr == TJS_E_NOTIMPL) throwError(tTJSString(u"'new' needs a class; this object cannot create instances"));
  checkResult(hr);
  // adopt takes over the reference createNew returned in `created`.
  ObjectRef<iTJSDispatch2> instance = ObjectRef<iTJSDispatch2>::adopt(created);
  return tTJSVariant(instance.get());
}

tTJSVariant FrameRunner::evaluateTypeof(const PlaceOperatorExpression& expression) {
  const Expression& operand = *expression.operand;
  tTJSVariant value;
  // Members, elements and member-bound names are looked up without error, so a missing one yields
  // "undefined"; every other operand is evaluated normally.
  const bool isPlace = operand.kind == ExpressionKind::Member || operand.kind == ExpressionKind::Index ||
                       (operand.kind == ExpressionKind::Name &&
                        static_cast<const NameExpression&>(operand).binding.kind == BindingKind::Member);
  if (isPlace) {
    Place place = placeOf(operand);
    if (!loadIfExists(place, value)) return tTJSVariant(u"undefined");
  } else {
    value = evaluate(operand);
  }
  return tTJSVariant(typeName(value.Type()));
}

tTJSVariant FrameRunner::evaluateInstanceof(const PairExpression& expression) {
  const tTJSVariant value = evaluate(*expression.left);
  // The right side is converted to a string and used as the class name, as in x instanceof
  // "Array".
  const tTJSString className = evaluate(*expression.right).AsString();
  // A non-object or a null object is never an instance.
  if (value.Type() != tvtObject || !value.AsObjectNoAddRef()) return truth(false);
  iTJSDispatch2* object = value.AsObjectNoAddRef();
  // The object answers for itself, and only TJS_S_TRUE means yes.
  return truth(object->testInstanceOf(0, nullptr, nullptr, className.c_str(), object) == TJS_S_TRUE);
}

tTJSVariant FrameRunner::evaluateIncontextof(const PairExpression& expression) {
  const tTJSVariant function = evaluate(*expression.left);
  const tTJSVariant context = evaluate(*expression.right);
  if (function.Type() != tvtObject) throwError(tTJSString(u"incontextof needs an object on its left"));
  if (context.Type() != tvtObject) throwError(tTJSString(u"incontextof needs an object on its right"));
  // The result pairs the left object with the right one as its context, which callHeld then
  // prefers to any fallback `this`.
  return tTJSVariant(function.AsObjectNoAddRef(), context.AsObjectNoAddRef());
}

tTJSVariant FrameRunner::arrayLiteral(const ArrayLiteralExpression& literal) {
  ObjectRef<ArrayObject> array = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
  for (const ExpressionPtr& element : literal.elements) array->add(evaluate(*element));
  return tTJSVariant(array.get());
}

tTJSVariant FrameRunner::dictionaryLiteral(const DictionaryLiteralExpression& literal) {
  ObjectRef<DictionaryObject> dictionary = ObjectRef<DictionaryObject>::adopt(DictionaryObject::create());
  for (const auto& [keyExpression, valueExpression] : literal.entries) {
    // Each key is evaluated and turned into text by keyText before its value is evaluated.
    const tTJSString key = keyText(evaluate(*keyExpression));
    const tTJSVariant value = evaluate(*valueExpression);
    // TJS_MEMBERENSURE creates the member when it is absent; a failure code is reported with the
    // key.
    checkNamed(dictionary->writeMember(TJS_MEMBERENSURE, key.c_str(), nullptr, &value, dictionary.get()), key);
  }
  return tTJSVariant(dictionary.get());
}

tTJSVariant FrameRunner::superMember(const SuperExpression& expression, tjs_uint32 flag) {
  // `super` resolves through the running function's superclass, which makeClosure sets for class
  // members; without a callee or a superclass it is an error.
  ClassObject* superclass = frame_.callee ? frame_.callee->superclass() : nullptr;
  if (!superclass) throwError(tTJSString(u"'super' used in a class that extends nothing"));
  const MemberTable::Entry* entry = superclass->findMember(expression.name);
  // A member the superclass lacks is an error that names it.
  if (!entry) throwError(tTJSString(u"the superclass has no member ") + quoted(expression.name));
  tTJSVariant value;
  // The stored value is read with the given flag and the current `this` as the object the read is
  // for.
  checkNamed(readStoredValue(entry->value, flag, &value, frame_.self), expression.name);
  return value;
}

}  // namespace host::script
