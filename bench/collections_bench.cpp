// Array.shuffle/map/grep/unique per element, beside the host's own Array.sort on the same array.
//
// Runs the reference host's runtime and interpreter in-process with the plug-in linked, and
// calls the array methods the way a script call does: invokeMember on the array. Callbacks are
// native host functions, so map and grep measure the plug-in and the host's array protocol; "map_script" adds a script callback.
// The array holds n random integers below n (about 63% distinct), restored before every run of
// the methods that change it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "script_host.h"
#include "host/runtime/builtin_classes.h"
#include "host/runtime/function_object.h"

namespace {

// A script array owned by the benchmark.
class ScriptArray {
 public:
  ScriptArray() : array_(host::ArrayObject::create()), value_(array_, nullptr) { array_->Release(); }
  host::ArrayObject& elements() const { return *array_; }
  iTJSDispatch2* get() const { return value_.AsObjectNoAddRef(); }
  const tTJSVariant& value() const { return value_; }

  void call(const tjs_char* method, std::initializer_list<tTJSVariant*> args = {}) const {
    tTJSVariant result;
    const tjs_error hr = get()->invokeMember(0, method, nullptr, &result, static_cast<tjs_int>(args.size()),
                                             const_cast<tTJSVariant**>(args.begin()), get());
    if (TJS_FAILED(hr)) std::abort();
  }
  void assignFrom(const ScriptArray& source) const {
    tTJSVariant sourceValue(source.value());
    call(u"assign", {&sourceValue});
  }

 private:
  host::ArrayObject* array_;
  tTJSVariant value_;
};

ScriptArray randomIntegers(std::int64_t count) {
  ScriptArray array;
  std::mt19937 generator(12345);
  std::uniform_int_distribution<std::int64_t> below(0, count - 1);
  for (std::int64_t i = 0; i < count; ++i) array.elements().add(tTJSVariant(static_cast<tTVInteger>(below(generator))));
  return array;
}

tTJSVariant nativeFunction(host::NativeCallback callback) {
  host::NativeFunction* function = host::NativeFunction::create(std::move(callback));
  tTJSVariant value(function, nullptr);
  function->Release();
  return value;
}

tTJSVariant identityCallback() {
  return nativeFunction([](tTJSVariant* result, tjs_int, tTJSVariant** param, iTJSDispatch2*) {
    if (result) *result = *param[1];
    return TJS_S_OK;
  });
}

tTJSVariant oddCallback() {
  return nativeFunction([](tTJSVariant* result, tjs_int, tTJSVariant** param, iTJSDispatch2*) {
    if (result) *result = static_cast<tTVInteger>(static_cast<tTVInteger>(*param[1]) & 1);
    return TJS_S_OK;
  });
}

tTJSVariant scriptCallback() {
  tTJSVariant function;
  scriptHost().runText("var benchCallback = function(i, v) { return v; }; benchCallback;", "bench", &function);
  return function;
}

void reportPerElement(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["per_element"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The method runs on a fresh copy of the random array each time; the copy is not timed.
void runOnFreshCopy(benchmark::State& state, const tjs_char* method, std::initializer_list<tTJSVariant*> args) {
  scriptHost();
  const ScriptArray source = randomIntegers(state.range(0));
  const ScriptArray work;
  for (auto _ : state) {
    state.PauseTiming();
    work.assignFrom(source);
    state.ResumeTiming();
    work.call(method, args);
  }
  reportPerElement(state);
}

// The method leaves the array as it was (map, grep): no copy needed.
void runInPlace(benchmark::State& state, const tjs_char* method, std::initializer_list<tTJSVariant*> args) {
  scriptHost();
  const ScriptArray source = randomIntegers(state.range(0));
  for (auto _ : state) source.call(method, args);
  reportPerElement(state);
}

void BM_sort(benchmark::State& state) { runOnFreshCopy(state, u"sort", {}); }
void BM_shuffle(benchmark::State& state) { runOnFreshCopy(state, u"shuffle", {}); }
void BM_unique_strict(benchmark::State& state) { runOnFreshCopy(state, u"unique", {}); }
void BM_unique_loose(benchmark::State& state) {
  tTJSVariant loose(static_cast<tTVInteger>(0));
  runOnFreshCopy(state, u"unique", {&loose});
}
void BM_map(benchmark::State& state) {
  scriptHost();
  tTJSVariant callback = identityCallback();
  runInPlace(state, u"map", {&callback});
}
void BM_map_script(benchmark::State& state) {
  tTJSVariant callback = scriptCallback();
  runInPlace(state, u"map", {&callback});
}
void BM_grep(benchmark::State& state) {
  scriptHost();
  tTJSVariant callback = oddCallback();
  runInPlace(state, u"grep", {&callback});
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond); }

BENCHMARK(BM_sort)->Apply(sizes);
BENCHMARK(BM_shuffle)->Apply(sizes);
BENCHMARK(BM_map)->Apply(sizes);
BENCHMARK(BM_map_script)->Apply(sizes);
BENCHMARK(BM_grep)->Apply(sizes);
// unique makes up to n(n-1)/2 host comparisons: one run at 100 000 is all a minute allows.
BENCHMARK(BM_unique_strict)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unique_strict)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unique_loose)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unique_loose)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
