// What a plug-in call costs a script beside a host built-in call, trace lines included.
//
// Runs the reference host's interpreter in-process with the plug-in linked and times two script
// loops in turns, so both see the same machine load: `getVariantType(1)`, which writes its three trace lines, and
// `Math.abs(1)`. The log goes where the runner sends it with `--log /dev/null` (argument 0), or
// nowhere at all (argument 1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "script_host.h"
#include "thread_cpu_time.h"

namespace {

constexpr int kCallsPerLoop = 20000;

void routeLog(bool discard) {
  static std::FILE* devNull = std::fopen("/dev/null", "w");
  host::Engine::instance().setLogOutput(discard ? nullptr : devNull);
}

std::string loopOf(const char* call) {
  return "for (var i = 0; i < " + std::to_string(kCallsPerLoop) + "; i++) " + call + ";";
}

void pluginCallVersusBuiltin(benchmark::State& state) {
  host::script::Interpreter& interpreter = scriptHost();
  routeLog(state.range(0) != 0);
  const std::string pluginLoop = loopOf("getVariantType(1)");
  const std::string builtinLoop = loopOf("Math.abs(1)");

  double pluginTime = 0, builtinTime = 0;
  for (auto _ : state) {
    const double start = threadCpuNanoseconds();
    interpreter.runText(pluginLoop, "plugin_loop.tjs");
    const double middle = threadCpuNanoseconds();
    interpreter.runText(builtinLoop, "builtin_loop.tjs");
    pluginTime += middle - start;
    builtinTime += threadCpuNanoseconds() - middle;
  }

  const double calls = static_cast<double>(kCallsPerLoop) * static_cast<double>(state.iterations());
  const double pluginNs = pluginTime / calls;
  const double builtinNs = builtinTime / calls;
  state.counters["plugin_ns"] = pluginNs;
  state.counters["builtin_ns"] = builtinNs;
  state.counters["ratio"] = pluginNs / builtinNs;
}

BENCHMARK(pluginCallVersusBuiltin)->ArgName("discarded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
