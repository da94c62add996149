// What every fuzz target shares: bounds on the work of one input, and a fresh host world per
// input (interpreter, optionally the plug-in) that must leave nothing alive when it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "host/runtime/host_object.h"
#include "host/runtime/live_counts.h"

namespace fuzz {

// Limits for one input: interpreter steps (loop iterations and calls), time, heap bytes in use,
// and the largest array. Exceeding one ends the script with a script error.
void setRunBudget(std::uint64_t steps);
void clearRunBudget();

// Aborts when the host's live objects, strings or octets differ from `before` (taken with
// host::liveCounts()): what an input made must be gone when it is done.
void expectLiveCounts(const host::LiveCounts& before);

// Calls made into the host or plug-in by a target; printed when the process ends.
extern std::uint64_t callCount;

class Session {
 public:
  // A fresh interpreter; with `linkPlugin` the plug-in (built beside the targets) is linked.
  // `releaseHeld`, when given, runs once if the plug-in refuses to unlink at the end: it drops
  // what the world legitimately holds of the plug-in, and unlinking is tried again.
  explicit Session(bool linkPlugin, std::function<void()> releaseHeld = {});
  // Unlinks, tears the engine down and aborts when a host object, string or octet outlived it.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs script text in the global context; false when it raised (the error is dropped).
  bool run(std::string_view text, tTJSVariant* result = nullptr);
  iTJSDispatch2* global() const;

 private:
  struct World;
  World* world_;
  std::function<void()> releaseHeld_;
};

}  // namespace fuzz
