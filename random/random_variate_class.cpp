// RandomVariate: binds a source's `random` and a distribution function; static distributions.
#include "random/random_variate_class.h"

#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "plugin/argument_reader.h"
#include "plugin/call_target.h"
#include "plugin/held_reference.h"
#include "plugin/host_imports.h"
#include "plugin/messages.h"
#include "plugin/native_class_builder.h"
#include "plugin/native_instance.h"
#include "plugin/plugin_error.h"
#include "random/distributions.h"

namespace vornex {
namespace {

// Raised with %1 set to the function context and %2 set to the member name when the source object
// has no readable `random` member.
constexpr const tjs_char* kNoRandomMember = u"このオブジェクトには%1関数が実装されていません。";
// Raised by DistributionCall::accepted with the attempt limit as %1 when a rejection loop gave up.
constexpr const tjs_char* kRejectionLimit =
    u"random関数の値が%1回続けて棄却されました。0以上1未満の一様乱数を返す関数を指定してください。";
constexpr const tjs_char* kGenerate = u"RandomVariate.generate";

// Present and not invalidated, as far as the host can tell.
bool isUsable(const tTJSVariantClosure& closure) {
  // A closure with a null Object is unusable without asking the host. Otherwise the host's
  // validity check runs against the closure's effective `this`.
  return closure.Object && closure.Object->isValidObject(0, nullptr, nullptr, closureThis(closure)) != 0;
}

// An object closure holding one reference on each of its objects.
class HeldClosure {
 public:
  HeldClosure() = default;
  // Takes its own references, so the caller's closure may be dropped afterwards.
  explicit HeldClosure(const tTJSVariantClosure& closure) { take(closure); }
  HeldClosure(const HeldClosure&) = delete;
  HeldClosure& operator=(const HeldClosure&) = delete;
  ~HeldClosure() { release(); }

  // Drops the current closure and holds the one `value` carries (the host raises for a non-object).
  void hold(const tTJSVariant& value) {
    release();
    // The closure is read without adding references, and take then adds one on each object, which
    // leaves exactly the one this holder owns.
    take(value.AsObjectClosureNoAddRef());
  }
  // Our references are ours to drop whether or not the objects are still valid.
  void release() {
    // Each reference is moved out of its member into a local and dropped there, the object first
    // and then its context.
    HeldReference<iTJSDispatch2> object = std::move(object_);
    HeldReference<iTJSDispatch2> context = std::move(context_);
    object.reset();
    context.reset();
  }
  // The returned pointers carry no references of their own, so they are only good while this
  // holder still holds them.
  tTJSVariantClosure closure() const { return {object_.get(), context_.get()}; }
  bool isUsable() const { return vornex::isUsable(closure()); }

 private:
  void take(const tTJSVariantClosure& closure) {
    object_ = HeldReference<iTJSDispatch2>::share(closure.Object);
    context_ = HeldReference<iTJSDispatch2>::share(closure.ObjThis);
  }

  HeldReference<iTJSDispatch2> object_;
  HeldReference<iTJSDispatch2> context_;
};

// Calls the random function once; its errors pass through, a failing call is reported here.
double drawUniform(const tTJSVariantClosure& closure, const tjs_char* context) {
  // A null function is reported through the host's null-access error, never called.
  if (!closure.Object) imports::throwNullAccess();
  tTJSVariant value;
  // Called with no arguments; the host's exceptions propagate, and only a failing error code is
  // turned into kFunctionFailed naming `context`.
  const tjs_error called = closure.Object->invokeMember(0, nullptr, nullptr, &value, 0, nullptr, closureThis(closure));
  if (TJS_FAILED(called)) raiseFormatted(message::kFunctionFailed, context, u"random");
  // Whatever the function returned is converted to a real by the host's variant conversion.
  return value.AsReal();
}

}  // namespace
}  // namespace vornex

class tjse_NativeInstanceClass_RandomVariate : public tTJSNativeInstance {
 public:
  // The member read from the source: also the first argument handed to the distribution function.
  tTJSVariant randomMember;
  // The optional distribution function given to the constructor; it stays empty when only a source
  // was passed.
  vornex::HeldClosure nonuniformFunc;
  // Holds the closure carried by randomMember. It is used directly by generate when there is no
  // distribution function, or when bypass is set.
  vornex::HeldClosure randomFunc;
  // When true, generate ignores nonuniformFunc and returns plain uniform draws.
  bool bypass = false;

  // randomMember goes too: it may hold this very object as its `this`, a cycle only this breaks.
  void invalidateObject() override {
    // The closures are dropped before randomMember is cleared.
    randomFunc.release();
    nonuniformFunc.release();
    randomMember.Clear();
  }
};

namespace vornex {
namespace {

using Instance = tjse_NativeInstanceClass_RandomVariate;

NativeClassId randomVariateClassId;
// Because this spare is shared, the second of two gaussDist calls returns the other half of the
// first call's pair. It scales that value with its own mu and sigma and draws nothing from its own
// random function.
random::GaussianSpare gaussSpare;  // shared by every gaussDist call of the process

// nothrow new yields null on allocation failure instead of throwing.
iTJSNativeInstance* newRandomVariateInstance() { return new (std::nothrow) Instance(); }

Instance* nativeInstance(iTJSDispatch2* object) {
  // Null when the object is not a RandomVariate instance; each entry point then returns
  // TJS_E_NATIVECLASSCRASH.
  return getNativeInstance<Instance>(object, randomVariateClassId.value);
}

void bindRandomSource(Instance& self, const tTJSVariant& source) {
  const tTJSVariantClosure& closure = source.AsObjectClosureNoAddRef();
  bool bound = false;
  if (closure.Object) {
    try {
      // TJS_MEMBERMUSTEXIST makes an absent `random` a failing code rather than a void value, and
      // the read stores the member into randomMember itself.
      bound = TJS_SUCCEEDED(closure.Object->readMember(TJS_MEMBERMUSTEXIST, u"random", nullptr, &self.randomMember,
                                                       closureThis(closure)));
    } catch (...) {
      bound = false;  // reported below like a missing member
    }
  }
  // Both a failed read and a non-object source end here with the same message.
  if (!bound) raiseFormatted(kNoRandomMember, message::kAnonymousFunc, u"random");
  // Holding the member's closure raises if `random` is not an object.
  self.randomFunc.hold(self.randomMember);
}

tjs_error construct(tTJSVariant*, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  Instance* self = nativeInstance(objthis);
  if (!self) return TJS_E_NATIVECLASSCRASH;
  // The base instance is constructed before any argument is read, and its failure code is returned
  // unchanged.
  if (const tjs_error constructed = self->constructInstance(numparams, param, objthis); TJS_FAILED(constructed))
    return constructed;
  // At least one argument, the source object, is required.
  ArgumentReader args(u"RandomVariate.RandomVariate", numparams, param, 1);
  if (tjs_error entry = args.checkCount()) return entry;
  const tTJSVariant& source = args.requireObject();
  const tTJSVariant* nonuniform = nullptr;
  if (args.count() >= 2) {
    // A second argument must be an object. With fewer than two, nonuniform stays null and generate
    // falls back to the source.
    if (!args.hasType(1, ArgumentType::Object)) args.raiseForArgument(message::kObjectExpected, 1);
    nonuniform = args.optional();
  }
  // The source is bound first, so if it raises, no distribution function is held.
  bindRandomSource(*self, source);
  if (nonuniform) self->nonuniformFunc.hold(*nonuniform);
  return TJS_S_OK;
}

// Registered as finalize; the references are dropped by invalidateObject instead.
tjs_error doNothing(tTJSVariant*, tjs_int, tTJSVariant**, iTJSDispatch2*) { return TJS_S_OK; }

// The distribution function gets the bound random function first, then generate's own arguments,
// a void one passed as omitted. The instance may be invalidated during the call, so the call works
// on references of its own.
double callNonuniform(const Instance& self, const ArgumentReader& args) {
  // Local copies keep the random member and the function alive even if the call invalidates this
  // instance.
  tTJSVariant random(self.randomMember);
  const HeldClosure function(self.nonuniformFunc.closure());
  std::vector<tTJSVariant*> arguments(static_cast<std::size_t>(args.count()) + 1);
  arguments[0] = &random;
  for (tjs_int k = 0; k < args.count(); ++k) {
    // A void argument becomes a null pointer, which the callee sees as omitted. The const_cast
    // exists only because invokeMember takes non-const pointers.
    arguments[k + 1] = args.isValid(k) ? const_cast<tTJSVariant*>(args.at(k)) : nullptr;
  }
  tTJSVariant value;
  const tTJSVariantClosure& closure = function.closure();
  // One more argument than generate received, because the random member comes first.
  const tjs_error called = closure.Object->invokeMember(0, nullptr, nullptr, &value, args.count() + 1, arguments.data(),
                                                        closureThis(closure));
  if (TJS_FAILED(called)) args.raise(message::kFunctionFailed, u"nonuniform");
  return value.AsReal();
}

tjs_error generate(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  Instance* self = nativeInstance(objthis);
  if (!self) return TJS_E_NATIVECLASSCRASH;
  ArgumentReader args(kGenerate, numparams, param, 0);
  double value;
  // Order of preference: the distribution function unless bypass is set, then the bare random
  // function, then an error.
  if (!self->bypass && self->nonuniformFunc.isUsable()) {
    value = callNonuniform(*self, args);
  } else if (self->randomFunc.isUsable()) {
    // A held copy keeps the random function alive during the draw even if the instance is
    // invalidated meanwhile.
    const HeldClosure random(self->randomFunc.closure());
    value = drawUniform(random.closure(), kGenerate);
  } else {
    args.raise(message::kFunctionFailed, u"nonuniform");
  }
  if (result) *result = value;
  return TJS_S_OK;
}

tjs_error getBypass(tTJSVariant* result, iTJSDispatch2* objthis) {
  const Instance* self = nativeInstance(objthis);
  if (!self) return TJS_E_NATIVECLASSCRASH;
  // Reported as integer 1 or 0 rather than a boolean.
  if (result) *result = static_cast<tTVInteger>(self->bypass ? 1 : 0);
  return TJS_S_OK;
}

tjs_error setBypass(const tTJSVariant* param, iTJSDispatch2* objthis) {
  Instance* self = nativeInstance(objthis);
  if (!self) return TJS_E_NATIVECLASSCRASH;
  // The single property value is wrapped as a one-argument list, so the usual argument checks and
  // messages apply.
  tTJSVariant* arguments[] = {const_cast<tTJSVariant*>(param)};
  ArgumentReader args(u"RandomVariate.bypass", 1, arguments, 1);
  // Any non-zero int32 enables bypass.
  self->bypass = args.requireInt32() != 0;
  return TJS_S_OK;
}

// What the four static distributions share: the random function and two real parameters.
class DistributionCall {
 public:
  DistributionCall(const tjs_char* functionName, tjs_int numparams, tTJSVariant** param)
      : args(functionName, numparams, param, 3) {}

  // TJS_E_BADPARAMCOUNT, or reads the random function and the two reals.
  tjs_error readCommon() {
    if (tjs_error entry = args.checkCount()) return entry;
    // Kept without adding references; the closure lives in the caller's argument for the length of
    // the call.
    random_ = args.requireObject().AsObjectClosureNoAddRef();
    first = args.requireReal();
    second = args.requireReal();
    return TJS_S_OK;
  }
  void requireRandomFunction() const {
    if (!isUsable(random_)) args.raise(message::kFunctionFailed, u"random");
  }
  void requireAboveZero(double value, tjs_int index) const {
    // index is the 0-based argument position, so the message shows 1-based: gammaDist's shape
    // (index 1) is reported as argument 2. The !(> 0) form also rejects NaN.
    if (!(value > 0.0)) args.raise(message::kRealAbove, ttstr(index + 1), u"0");
  }
  random::UniformSource source() const {
    // Captures this, so the source is only valid while this DistributionCall lives. Each static
    // method uses it within a single expression.
    return [this] { return drawUniform(random_, args.functionName()); };
  }
  double accepted(const std::optional<double>& value) const {
    // Raises with the attempt count; *value is reached only when a value is present.
    if (!value) args.raise(kRejectionLimit, ttstr(random::kMaxRejectionAttempts));
    return *value;
  }

  ArgumentReader args;
  double first = 0.0;
  double second = 0.0;

 private:
  tTJSVariantClosure random_{};
};

tjs_error store(tTJSVariant* result, double value) {
  if (result) *result = value;
  return TJS_S_OK;
}

tjs_error normalDist(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  DistributionCall call(u"RandomVariate.normalDist", numparams, param);
  if (tjs_error entry = call.readCommon()) return entry;
  call.requireRandomFunction();
  return store(result, call.accepted(random::normalVariate(call.source(), call.first, call.second)));
}

tjs_error gaussDist(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  DistributionCall call(u"RandomVariate.gaussDist", numparams, param);
  if (tjs_error entry = call.readCommon()) return entry;
  call.requireRandomFunction();
  return store(result, random::gaussVariate(call.source(), call.first, call.second, gaussSpare));
}

tjs_error gammaDist(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  DistributionCall call(u"RandomVariate.gammaDist", numparams, param);
  if (tjs_error entry = call.readCommon()) return entry;
  // Both parameters are checked before the random function, so a bad shape is reported even when
  // the function is also unusable.
  call.requireAboveZero(call.first, 1);
  call.requireAboveZero(call.second, 2);
  call.requireRandomFunction();
  return store(result, call.accepted(random::gammaVariate(call.source(), call.first, call.second)));
}

tjs_error linearDist(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  DistributionCall call(u"RandomVariate.linearDist", numparams, param);
  if (tjs_error entry = call.readCommon()) return entry;
  // The optional fourth argument defaults to 0.5, the uniform case.
  const double c = call.args.optionalReal(0.5);
  // !(c >= 0.0) also rejects NaN, and the message names argument 4.
  if (!(c >= 0.0) || c > 1.0) call.args.raise(message::kRealWithin, ttstr(4), u"0.0～1.0");
  call.requireRandomFunction();
  return store(result, random::linearVariate(call.source(), call.first, call.second, c));
}

}  // namespace

iTJSDispatch2* createRandomVariateClass() {
  // The builder records the class id in randomVariateClassId, which nativeInstance later uses to
  // recognise instances.
  NativeClassBuilder builder(u"RandomVariate", newRandomVariateInstance, randomVariateClassId);
  builder.addConstructor(construct);
  builder.addMethod(u"finalize", doNothing);
  builder.addMethod(u"generate", generate);
  builder.addProperty(u"bypass", getBypass, setBypass);
  // The four distributions are static members, so they can be called on the class without
  // constructing an instance.
  builder.addMethod(u"normalDist", normalDist, TJS_STATICMEMBER);
  builder.addMethod(u"gaussDist", gaussDist, TJS_STATICMEMBER);
  builder.addMethod(u"gammaDist", gammaDist, TJS_STATICMEMBER);
  builder.addMethod(u"linearDist", linearDist, TJS_STATICMEMBER);
  return builder.finish();
}

}  // namespace vornex
