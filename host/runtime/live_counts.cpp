// Storage of the live counters.
#include "host/runtime/live_counts.h"

namespace host {

LiveCounts& liveCounts() {
  static LiveCounts counts;
  return counts;
}

}  // namespace host
