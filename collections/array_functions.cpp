// Array methods: every element access goes through the array's own methods, so any array the
// host hands over works, and callbacks may run any script in between.
#include "collections/array_functions.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "collections/shuffle_draw.h"
#include "plugin/argument_reader.h"
#include "plugin/call_target.h"
#include "plugin/held_reference.h"
#include "plugin/messages.h"
#include "plugin/script_callback.h"
#include "plugin/value_helpers.h"
#include "random/mersenne_twister.h"

using namespace vornex;
using namespace vornex::collections;

namespace {

// `shuffle` and `unique` answer with the array itself, as object and context.
void storeThisArray(tTJSVariant* result, iTJSDispatch2* array) {
  // Object and context are both the array, so a method called on the returned value runs with the
  // array as `this`.
  if (result) *result = tTJSVariant(array, array);
}

// `map` and `grep`: one callback per element, the vector (index, element, extras...) or, for a
// RegExp's test, (element). `keep` receives each element with the callback's result.
template <typename Keep>
void forEachElementCall(ArgumentReader& args, iTJSDispatch2* array, const ScriptCallback& callback, bool elementOnly,
                        const tjs_char* callbackName, Keep&& keep) {
  tTJSVariant index;
  tTJSVariant element;
  tTJSVariant callResult;
  // The vector holds pointers to these locals, so reassigning `index` and `element` in the loop
  // changes what each call receives without rebuilding the vector.
  CallbackArguments vector = elementOnly ? CallbackArguments({&element}) : CallbackArguments({&index, &element}, args);
  // The count is read once, so elements a callback appends are never visited.
  const tjs_int count = arrayCount(array);
  for (tjs_int i = 0; i < count; ++i) {
    index = static_cast<tjs_int32>(i);
    element = arrayGet(array, i, args.functionName());
    // A failed call raises with its position, for example index 2 when the third element's
    // callback fails; `keep` is not reached for that element.
    if (TJS_FAILED(callback.call(0, callResult, vector)))
      args.raise(message::kFunctionFailedAtIndex, callbackName, ttstr(i));
    keep(element, callResult);
  }
}

// `shuffle` and `unique` rewrite `this` through its own methods: on anything but an array (a
// Dictionary's `clear`, the global object) that would destroy the caller's data, so they refuse
// before touching it. Instances of script subclasses of Array pass.
iTJSDispatch2* requireThisArray(ArgumentReader& args, iTJSDispatch2* objthis) {
  iTJSDispatch2* self = requireThis(objthis);
  if (!isInstanceOf(tTJSVariantClosure{self, self}, u"Array"))
    args.raise(ttstr(u"thisにはArrayクラスのインスタンスを指定してください。"));
  return self;
}

}  // namespace

tjs_error tTVPPluginMember_Array_shuffle::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2* objthis) {
  iTJSDispatch2* self = requireThisArray(args, objthis);
  // Adopting the new array's single reference releases the pool when shuffle returns, including
  // when a raise leaves early.
  const auto pool = HeldReference<iTJSDispatch2>::adopt(imports::createArrayObject(nullptr));
  // The elements are copied into the pool before `self` is cleared, so they survive while `self`
  // is emptied and refilled in drawn order.
  arrayAssign(pool.get(), self);
  arrayClear(self, args.functionName());

  std::uint8_t randomBits[16];
  imports::getRandomBits128(randomBits);
  // Only four of the 128 random bits reach the seed.
  TPMersenneTwister generator(shuffleSeed(randomBits));
  // Each round appends the drawn element and erases it from the pool; for [a, b, c] with draws 1,
  // 1, 0 the pool goes [a, c] then [a], and self becomes [b, c, a].
  drawAndErase(generator, arrayCount(pool.get()), [&](tjs_int index) {
    arrayAdd(self, arrayGet(pool.get(), index, args.functionName()), args.functionName());
    arrayErase(pool.get(), index, args.functionName());
  });
  storeThisArray(result, self);
  return TJS_S_OK;
}

tjs_error tTVPPluginMember_Array_map::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2* objthis) {
  iTJSDispatch2* self = requireThis(objthis);
  const ScriptCallback callback(args.requireObject().AsObjectClosureNoAddRef());

  tTJSVariant mapped;
  newArray(mapped);
  // `out` borrows the array without a reference; `mapped` keeps it alive until it is copied to the
  // result.
  iTJSDispatch2* out = mapped.AsObjectNoAddRef();
  // "Lambda" is the callback name used in the failure message.
  forEachElementCall(args, self, callback, false, u"Lambda",
                     [&](const tTJSVariant&, const tTJSVariant& value) { arrayAdd(out, value, args.functionName()); });
  if (result) *result = mapped;
  return TJS_S_OK;
}

tjs_error tTVPPluginMember_Array_grep::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2* objthis) {
  iTJSDispatch2* self = requireThis(objthis);
  const tTJSVariant& condition = args.requireObject();
  // A nonzero second argument keeps elements whose verdict is nonzero; zero keeps those whose
  // verdict is zero.
  const bool keepPassing = args.optionalInt32(1) != 0;

  ScriptCallback callback;
  tTJSVariant testMethod;  // holds the RegExp's test for the whole call
  const bool isRegExp = isInstanceOf(condition, u"RegExp");
  if (isRegExp) {
    const tTJSVariantClosure regExp = condition.AsObjectClosureNoAddRef();
    iTJSDispatch2* regExpThis = closureThis(regExp);
    // The `test` member is read with the RegExp's own `this`, and the call raises unless it exists
    // and is an object.
    if (TJS_FAILED(regExp.Object->readMember(TJS_MEMBERMUSTEXIST, u"test", nullptr, &testMethod, regExpThis)) ||
        testMethod.Type() != tvtObject)
      args.raise(message::kFunctionFailed, u"RegExp.test");
    callback = ScriptCallback(testMethod.AsObjectClosureNoAddRef());
    // This makes test run against this RegExp when the method closure carries no `this` of its
    // own.
    callback.bindThisIfUnbound(regExpThis);
  } else {
    callback = ScriptCallback(condition.AsObjectClosureNoAddRef());
  }

  tTJSVariant kept;
  newArray(kept);
  iTJSDispatch2* out = kept.AsObjectNoAddRef();
  forEachElementCall(args, self, callback, isRegExp, isRegExp ? u"RegExp.test" : u"cond",
                     [&](const tTJSVariant& element, const tTJSVariant& verdict) {
                       // The verdict is converted to an integer, so 0 fails and any nonzero
                       // integer passes.
                       const bool passed = static_cast<tjs_int>(static_cast<tTVInteger>(verdict)) != 0;
                       if (passed == keepPassing) arrayAdd(out, element, args.functionName());
                     });
  if (result) *result = kept;
  return TJS_S_OK;
}

tjs_error tTVPPluginMember_Array_unique::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2* objthis) {
  iTJSDispatch2* self = requireThisArray(args, objthis);
  // A nonzero second argument selects DiscernCompare; otherwise NormalCompare decides equality.
  const bool strict = args.optionalInt32(1) != 0;

  // Compared against a snapshot so that erasing never shifts what later comparisons see.
  const tjs_int count = std::max(arrayCount(self), 0);
  // With a count of 0 the snapshot is empty and neither loop runs.
  const std::unique_ptr<tTJSVariant[]> snapshot(new tTJSVariant[static_cast<std::size_t>(count)]);
  for (tjs_int i = count - 1; i >= 0; --i) snapshot[i] = arrayGet(self, i, args.functionName());

  // Each element is compared only with earlier ones, so first occurrences stay; for [1, 2, 1, 1],
  // i = 3 matches j = 2 and i = 2 matches j = 0, leaving [1, 2]. Erasing at i shifts only
  // positions above i, which are already done, so lower indices into `self` stay valid.
  for (tjs_int i = count - 1; i >= 0; --i) {
    for (tjs_int j = i - 1; j >= 0; --j) {
      const bool equal = strict ? snapshot[i].DiscernCompare(snapshot[j]) : snapshot[i].NormalCompare(snapshot[j]);
      if (equal) {
        arrayErase(self, i, args.functionName());
        break;
      }
    }
  }
  storeThisArray(result, self);
  return TJS_S_OK;
}

tjs_error tTVPPluginMember_Array_aggregate::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2* objthis) {
  iTJSDispatch2* self = requireThis(objthis);
  const ScriptCallback stateCallback(args.requireObject().AsObjectClosureNoAddRef());
  // The second argument is the optional finalFunc; the initial state is read after it, as the
  // third.
  const tTJSVariant* finalArgument = args.optional();
  const ScriptCallback finalCallback =
      finalArgument ? ScriptCallback(finalArgument->AsObjectClosureNoAddRef()) : ScriptCallback();
  tTJSVariant state(args.requireValue());

  tTJSVariant element;
  tTJSVariant callResult;
  // `state` is reassigned after each call, so the next call receives the previous call's result.
  CallbackArguments vector({&state, &element}, args);
  const tjs_int count = arrayCount(self);
  for (tjs_int i = 0; i < count; ++i) {
    element = arrayGet(self, i, args.functionName());
    if (TJS_FAILED(stateCallback.call(TJS_MEMBERMUSTEXIST, callResult, vector)))
      args.raise(message::kFunctionFailedAtIndex, u"stateFunc", ttstr(i));
    state = callResult;
  }
  if (finalArgument) {
    // The final call gets the accumulated state and an integer 0 in the element's place.
    element = static_cast<tjs_int32>(0);
    if (TJS_FAILED(finalCallback.call(TJS_MEMBERMUSTEXIST, callResult, vector)))
      args.raise(message::kFunctionFailed, u"finalFunc");
  }
  // The result is finalFunc's value if given, otherwise the last stateFunc value, which stays
  // unset when the array is empty.
  if (result) *result = callResult;
  return TJS_S_OK;
}
