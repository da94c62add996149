// Per-input host world for the fuzz targets, and the run budget behind the host's step hook.
#include "fuzz/session.h"

#include <dlfcn.h>
#include <sanitizer/allocator_interface.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "host/runtime/engine.h"
#include "host/runtime/live_counts.h"
#include "host/runtime/plugin_loader.h"
#include "host/runtime/run_limits.h"
#include "host/runtime/script_error.h"
#include "host/script/error_site.h"
#include "host/script/interpreter.h"

namespace fuzz {
namespace {

constexpr std::size_t kHeapLimitBytes = std::size_t{512} << 20;
constexpr std::size_t kArrayElementLimit = std::size_t{1} << 22;
// Steps differ in cost by orders of magnitude (a loop that throws and catches at each turn runs
// 100 000 steps in seconds under the sanitizers), so time bounds a run as well: well inside the
// fuzzer's hang timeout, so that only a real hang (work between two steps) reaches it.
constexpr std::chrono::milliseconds kTimeLimit{2000};

std::uint64_t stepsLeft = 0;
std::chrono::steady_clock::time_point deadline;

// Once exhausted it stays exhausted: a script that catches the error fails again at its next step.
void chargeStep() {
  if (stepsLeft == 0) host::throwError(tTJSString(u"the script ran out of its step budget"));
  --stepsLeft;
  if ((stepsLeft & 0xff) != 0) return;
  if (__sanitizer_get_current_allocated_bytes() > kHeapLimitBytes) {
    stepsLeft = 0;
    host::throwError(tTJSString(u"the script ran out of its memory budget"));
  }
  if (std::chrono::steady_clock::now() > deadline) {
    stepsLeft = 0;
    host::throwError(tTJSString(u"the script ran out of its time budget"));
  }
}

// The plug-in stays mapped for the whole process: the fuzzer's coverage counters live in it, so
// unlinking (which unmaps a library) must never drop its last reference.
void pinPlugin() {
  static void* const handle = dlopen(VORNEX_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "fuzz: cannot load %s: %s\n", VORNEX_PLUGIN_PATH, dlerror());
    std::abort();
  }
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

void compareCounts(const host::LiveCounts& before) {
  const host::LiveCounts after = host::liveCounts();
  if (after.objects == before.objects && after.strings == before.strings && after.octets == before.octets) return;
  std::fprintf(
      stderr,
      "fuzz: host values outlived the input; live objects %lld -> %lld, strings %lld -> %lld, octets %lld -> %lld\n",
      static_cast<long long>(before.objects), static_cast<long long>(after.objects),
      static_cast<long long>(before.strings), static_cast<long long>(after.strings),
      static_cast<long long>(before.octets), static_cast<long long>(after.octets));
  std::abort();
}

}  // namespace

std::uint64_t callCount = 0;

namespace {
const bool callCountReported =
    std::atexit([] {
      if (callCount) std::fprintf(stderr, "fuzz: %llu calls\n", static_cast<unsigned long long>(callCount));
    }) == 0;
}  // namespace

void setRunBudget(std::uint64_t steps) {
  stepsLeft = steps;
  deadline = std::chrono::steady_clock::now() + kTimeLimit;
  host::stepHook = &chargeStep;
  host::arrayElementLimit = kArrayElementLimit;
}

void clearRunBudget() {
  host::stepHook = nullptr;
  host::arrayElementLimit = 0;
}

struct Session::World {
  host::LiveCounts before = host::liveCounts();
  host::script::Interpreter interpreter;
};

Session::Session(bool linkPlugin, std::function<void()> releaseHeld)
    : world_(new World), releaseHeld_(std::move(releaseHeld)) {
  // The plug-in traces every call to the log; writing that out would dwarf the work itself.
  static const bool quiet = (host::Engine::instance().setLogSink([](const tTJSString&) {}), true);
  (void)quiet;
  if (!linkPlugin) return;
  pinPlugin();
  host::PluginManager::instance().link(VORNEX_PLUGIN_PATH);
}

Session::~Session() {
  clearRunBudget();
  const host::LiveCounts before = world_->before;
  auto unlink = [] {
    try {
      return host::PluginManager::instance().unlinkAll();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "fuzz: unlinking raised: %s\n", error.what());
      return false;
    }
  };
  bool unlinked = unlink();
  if (!unlinked && releaseHeld_) {
    releaseHeld_();
    unlinked = unlink();
  }
  if (!unlinked) fail("the plug-in refused to unlink");
  host::script::forgetErrorSite();
  delete world_;
  host::Engine::instance().shutdown();
  host::script::forgetErrorSite();
  compareCounts(before);
}

void expectLiveCounts(const host::LiveCounts& before) {
  host::script::forgetErrorSite();
  compareCounts(before);
}

bool Session::run(std::string_view text, tTJSVariant* result) {
  try {
    world_->interpreter.runText(text, "fuzz.tjs", result);
    return true;
  } catch (const std::exception&) {
    // Script errors, and host errors such as bad_alloc, are the expected ends of hostile input.
    return false;
  }
}

iTJSDispatch2* Session::global() const { return host::Engine::instance().globalObject(); }

}  // namespace fuzz
