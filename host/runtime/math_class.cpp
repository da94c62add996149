// The Math class: static numeric functions and constants.
#include <cmath>
#include <numbers>
#include <optional>
#include <random>

#include "host/runtime/builtin_factories.h"
#include "host/runtime/engine.h"
#include "host/runtime/native_arguments.h"

namespace host {
namespace {

// Registers a static one-argument method: the first argument, read with AsReal, goes through
// `function`, and the result is always a real, even for integer input.
void addRealFunction(ClassObject& cls, const char16_t* name, double (*function)(double)) {
  cls.addMethod(
      tTJSString(name),
      [function](tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) -> tjs_error {
        setResult(result, tTVReal{function(NativeArguments(numparams, param)[0].AsReal())});
        return TJS_S_OK;
      },
      TJS_STATICMEMBER);
}

// Arguments reach `function` in call order, first then second, which is why atan2 below names its
// parameters y, x.
void addBinaryRealFunction(ClassObject& cls, const char16_t* name, double (*function)(double, double)) {
  cls.addMethod(
      tTJSString(name),
      [function](tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) -> tjs_error {
        NativeArguments args(numparams, param);
        setResult(result, tTVReal{function(args[0].AsReal(), args[1].AsReal())});
        return TJS_S_OK;
      },
      TJS_STATICMEMBER);
}

// Seeded from the engine's random bits, so a fixed --random-bits run repeats.
double nextRandom() {
  // Made on the first call, so the engine's random bits are read only when Math.random is first
  // used; later calls continue the same stream.
  static std::optional<std::mt19937_64> generator;
  if (!generator) {
    std::uint8_t bits[16];
    Engine::instance().randomBits128(bits);
    // All 16 bytes feed the seed sequence, so the same 128 bits always give the same sequence of
    // numbers.
    std::seed_seq seed(bits, bits + 16);
    generator.emplace(seed);
  }
  // A double in [0, 1) built from 53 random bits of the generator.
  return std::generate_canonical<double, 53>(*generator);
}

// min/max keep the winning argument's own type; a NaN argument makes the result NaN.
tjs_error pick(tTJSVariant* result, const NativeArguments& args, bool wantMax) {
  // With no arguments, max gives -Infinity and min +Infinity, the values every number beats.
  if (args.count() == 0) {
    setResult(result, tTVReal{wantMax ? -INFINITY : INFINITY});
    return TJS_S_OK;
  }
  // AsNumber keeps integers as integers: max(1, 2) returns the integer 2, while max(1, 2.5)
  // returns the real 2.5.
  tTJSVariant best = args[0].AsNumber();
  for (tjs_int i = 1; i < args.count(); ++i) {
    tTJSVariant candidate = args[i].AsNumber();
    // Once a NaN is seen, best stays NaN, since every later pass meets the isnan(best) test:
    // max(1, NaN, 5) sets NaN at the second argument and keeps it past 5.
    if (std::isnan(candidate.AsReal()) || std::isnan(best.AsReal())) {
      best = tTVReal{NAN};
      continue;
    }
    // The strict comparison keeps the earlier argument on ties, so max(2, 2.0) returns the integer
    // 2, not the real.
    if (wantMax ? candidate.AsReal() > best.AsReal() : candidate.AsReal() < best.AsReal()) best = candidate;
  }
  setResult(result, best);
  return TJS_S_OK;
}

}  // namespace

ClassObject* makeMathClass() {
  ClassObject* cls = ClassObject::create(tTJSString(u"Math"));
  addRealFunction(*cls, u"floor", [](double x) { return std::floor(x); });
  addRealFunction(*cls, u"ceil", [](double x) { return std::ceil(x); });
  // Halves always go up: round(2.5) is floor(3.0) = 3, and round(-2.5) is floor(-2.0) = -2.
  addRealFunction(*cls, u"round", [](double x) { return std::floor(x + 0.5); });
  addRealFunction(*cls, u"sqrt", [](double x) { return std::sqrt(x); });
  addRealFunction(*cls, u"sin", [](double x) { return std::sin(x); });
  addRealFunction(*cls, u"cos", [](double x) { return std::cos(x); });
  addRealFunction(*cls, u"tan", [](double x) { return std::tan(x); });
  addRealFunction(*cls, u"asin", [](double x) { return std::asin(x); });
  addRealFunction(*cls, u"acos", [](double x) { return std::acos(x); });
  addRealFunction(*cls, u"atan", [](double x) { return std::atan(x); });
  addRealFunction(*cls, u"exp", [](double x) { return std::exp(x); });
  addRealFunction(*cls, u"log", [](double x) { return std::log(x); });
  cls->addMethod(
      tTJSString(u"abs"),
      [](tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) -> tjs_error {
        tTJSVariant value = NativeArguments(numparams, param)[0].AsNumber();
        if (value.Type() == tvtInteger) {
          // The minimum integer has no positive counterpart; it wraps to itself.
          std::uint64_t bits = static_cast<std::uint64_t>(value.AsInteger());
          // Negating the unsigned copy relies on unsigned wraparound, which negating the signed
          // minimum would not have; for -5 it yields 5.
          setResult(result, static_cast<tTVInteger>(value.AsInteger() < 0 ? 0 - bits : bits));
        } else {
          // Reals, NaN and infinities included, stay reals.
          setResult(result, tTVReal{std::fabs(value.AsReal())});
        }
        return TJS_S_OK;
      },
      TJS_STATICMEMBER);
  addBinaryRealFunction(*cls, u"pow", [](double x, double y) { return std::pow(x, y); });
  addBinaryRealFunction(*cls, u"atan2", [](double y, double x) { return std::atan2(y, x); });
  cls->addMethod(
      tTJSString(u"min"),
      [](tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
        return pick(result, NativeArguments(numparams, param), false);
      },
      TJS_STATICMEMBER);
  cls->addMethod(
      tTJSString(u"max"),
      [](tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
        return pick(result, NativeArguments(numparams, param), true);
      },
      TJS_STATICMEMBER);
  cls->addMethod(
      tTJSString(u"random"),
      [](tTJSVariant* result, tjs_int, tTJSVariant**, iTJSDispatch2*) -> tjs_error {
        // Any arguments are ignored.
        setResult(result, tTVReal{nextRandom()});
        return TJS_S_OK;
      },
      TJS_STATICMEMBER);
  // PI and E are static values, read as members rather than called.
  cls->addValue(tTJSString(u"PI"), tTVReal{std::numbers::pi}, TJS_STATICMEMBER);
  cls->addValue(tTJSString(u"E"), tTVReal{std::numbers::e}, TJS_STATICMEMBER);
  return cls;
}

}  // namespace host
