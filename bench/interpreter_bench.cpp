// The host's interpreter on small scripts, each against the same program in Lua 5.4 (Debian's
// `lua5.4`, run as a child process in the same benchmark), and the whole-range lunisolar script
// against the calendar core.
//
// Each pair of scripts lives in bench/scripts/NAME.tjs and NAME.lua. Only running is timed, not
// parsing: the script runs in-process and its thread's CPU time is the iteration time; Lua
// reports the CPU time of its chunk with os.clock(). The counter `x_lua` is the ratio of the
// two, `ns_per_pass` the script's time per loop pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "host/script/evaluator.h"
#include "host/script/parser.h"
#include "script_host.h"
#include "timestamp/julian_date.h"
#include "timestamp/lunisolar.h"
#include "timestamp/sun_moon.h"

namespace {

const std::filesystem::path kScripts = VORNEX_BENCH_SCRIPTS;

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds of one run of the Lua chunk, parsing excluded; negative when lua5.4 fails.
double luaSeconds(const std::filesystem::path& script) {
  const std::string command = "lua5.4 -e \"local chunk = assert(loadfile('" + script.string() +
                              "')) local start = os.clock() chunk() io.write(os.clock() - start)\"";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  double seconds = -1;
  if (!pipe || std::fscanf(pipe.get(), "%lf", &seconds) != 1) return -1;
  return seconds;
}

std::shared_ptr<host::script::FunctionInfo> parsed(const std::filesystem::path& script) {
  return host::script::parseScript(host::script::readScriptFile(script.string()),
                                   std::make_shared<const std::string>(script.string()));
}

double runScriptOnce(const host::script::FunctionInfo& body) {
  const double start = threadSeconds();
  host::script::runScriptBody(body, nullptr, nullptr);
  return threadSeconds() - start;
}

void scriptAgainstLua(benchmark::State& state, const char* name, double passes) {
  scriptHost();
  const std::filesystem::path tjs = kScripts / (std::string(name) + ".tjs");
  const std::filesystem::path lua = kScripts / (std::string(name) + ".lua");
  const auto body = parsed(tjs);
  double scriptTotal = 0, luaTotal = 0;
  for (auto _ : state) {
    const double seconds = runScriptOnce(*body);
    state.SetIterationTime(seconds);
    scriptTotal += seconds;
    const double luaRun = luaSeconds(lua);
    if (luaRun < 0) {
      state.SkipWithError("lua5.4 did not run");
      return;
    }
    luaTotal += luaRun;
  }
  state.counters["x_lua"] = scriptTotal / luaTotal;
  state.counters["lua_ms"] = luaTotal * 1e3 / static_cast<double>(state.iterations());
  state.counters["ns_per_pass"] = scriptTotal * 1e9 / (passes * static_cast<double>(state.iterations()));
}

void timedByHand(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond); }

BENCHMARK_CAPTURE(scriptAgainstLua, counting_loop, "counting_loop", 1e6)->Apply(timedByHand);
BENCHMARK_CAPTURE(scriptAgainstLua, function_calls, "function_calls", 1e6)->Apply(timedByHand);
BENCHMARK_CAPTURE(scriptAgainstLua, method_calls, "method_calls", 1e6)->Apply(timedByHand);
BENCHMARK_CAPTURE(scriptAgainstLua, array_add_read, "array_add_read", 1e6)->Apply(timedByHand);
BENCHMARK_CAPTURE(scriptAgainstLua, dictionary_writes, "dictionary_writes", 1e6)->Apply(timedByHand);

// Every day of 1900-2100 through the host and the plug-in, against the same days in the core.
double coreEveryDay() {
  const std::int64_t first = dayNumberFromCivil(1900, 1, 1), last = dayNumberFromCivil(2100, 12, 31);
  const double start = threadSeconds();
  for (std::int64_t day = first; day <= last; ++day)
    benchmark::DoNotOptimize(computeLunisolar(static_cast<double>(day) - 0.5, kJapanZoneTerm));
  return threadSeconds() - start;
}

void lunisolarAgainstCore(benchmark::State& state) {
  scriptHost();
  const std::filesystem::path tjs = kScripts / "lunisolar_every_day.tjs";
  const auto body = parsed(tjs);
  double scriptTotal = 0, coreTotal = 0;
  for (auto _ : state) {
    const double seconds = runScriptOnce(*body);
    state.SetIterationTime(seconds);
    scriptTotal += seconds;
    coreTotal += coreEveryDay();
  }
  state.counters["x_core"] = scriptTotal / coreTotal;
  state.counters["core_ms"] = coreTotal * 1e3 / static_cast<double>(state.iterations());
}

BENCHMARK(lunisolarAgainstCore)->Iterations(3)->Apply(timedByHand);

}  // namespace

BENCHMARK_MAIN();
