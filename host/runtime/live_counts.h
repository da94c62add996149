// Process-wide counts of live host objects, strings and octets, for leak checks.
#pragma once

#include <cstdint>

namespace host {

struct LiveCounts {
  std::int64_t objects = 0;
  std::int64_t strings = 0;
  std::int64_t octets = 0;
};

// The counters themselves; only the value classes' constructors and destructors touch them.
LiveCounts& liveCounts();

}  // namespace host
