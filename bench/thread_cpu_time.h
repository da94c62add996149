// CPU time of the calling thread. The benchmarks time what they compare with it: on a shared,
// loaded machine wall time mostly measures the other processes.
#pragma once

#include <ctime>

inline double threadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}
