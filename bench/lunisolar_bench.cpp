// Cost of the lunisolar calendar: one request, every day of 1900-2100, and the series and searches under it.
#include "timestamp/lunisolar.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "timestamp/almanac_calendar.h"
#include "timestamp/julian_date.h"
#include "timestamp/sun_moon.h"

namespace {

const std::int64_t kFirstDay = dayNumberFromCivil(1900, 1, 1);
const std::int64_t kLastDay = dayNumberFromCivil(2100, 12, 31);

// 00:00 Japan Standard Time of a day, as the calendar's local Julian Date.
double japanMidnight(std::int64_t dayNumber) { return static_cast<double>(dayNumber) - 0.5; }

bool sameIntegerKeys(const LunisolarRecord& a, const LunisolarRecord& b) {
  return a.year == b.year && a.month == b.month && a.date == b.date && a.leapMonth == b.leapMonth &&
         a.rokuyou == b.rokuyou && a.solarTerm == b.solarTerm && a.heavenlyStemDay == b.heavenlyStemDay &&
         a.earthlyBranchDay == b.earthlyBranchDay && a.heavenlyStemYear == b.heavenlyStemYear &&
         a.earthlyBranchYear == b.earthlyBranchYear && a.moonPhase == b.moonPhase && a.lunation == b.lunation;
}

void oneRequest(benchmark::State& state, SeriesEvaluation evaluation) {
  std::int64_t day = kFirstDay;
  for (auto _ : state) {
    benchmark::DoNotOptimize(computeLunisolar(japanMidnight(day), kJapanZoneTerm, evaluation));
    day = day == kLastDay ? kFirstDay : day + 1;
  }
}
BENCHMARK_CAPTURE(oneRequest, fast, SeriesEvaluation::Fast);
BENCHMARK_CAPTURE(oneRequest, reference, SeriesEvaluation::Reference);

// The almanac calendar per request, and its cost over the classic one walking the same days
// (counter "ratio", to stay within 10). Days follow one another as a script stepping through dates
// asks for them, so a year's events are searched once and reused by the year's other requests.
// One iteration is a batch of each; the manual time is the almanac batch's.
void almanacRequests(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 64;
  std::int64_t day = kFirstDay;
  double almanacSeconds = 0, classicSeconds = 0;
  for (auto _ : state) {
    const std::int64_t batchStart = day;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      benchmark::DoNotOptimize(computeAlmanacLunisolar(japanMidnight(day), kJapanZoneTerm));
      day = day == kLastDay ? kFirstDay : day + 1;
    }
    const Clock::time_point middle = Clock::now();
    day = batchStart;
    for (int i = 0; i < kBatch; ++i) {
      benchmark::DoNotOptimize(computeLunisolar(japanMidnight(day), kJapanZoneTerm));
      day = day == kLastDay ? kFirstDay : day + 1;
    }
    const Clock::time_point end = Clock::now();
    const double almanac = std::chrono::duration<double>(middle - start).count();
    almanacSeconds += almanac;
    classicSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(almanac);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["ratio"] = almanacSeconds / classicSeconds;
}
BENCHMARK(almanacRequests)->UseManualTime()->Unit(benchmark::kMillisecond);

void everyDay1900To2100(benchmark::State& state, SeriesEvaluation evaluation) {
  for (auto _ : state) {
    for (std::int64_t day = kFirstDay; day <= kLastDay; ++day)
      benchmark::DoNotOptimize(computeLunisolar(japanMidnight(day), kJapanZoneTerm, evaluation));
  }
  state.counters["days"] = static_cast<double>(kLastDay - kFirstDay + 1);
}
BENCHMARK_CAPTURE(everyDay1900To2100, fast, SeriesEvaluation::Fast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(everyDay1900To2100, reference, SeriesEvaluation::Reference)->Unit(benchmark::kMillisecond);

// Not a timing: the fast series must leave every integer key of every day as the plain one gives it.
void fastAgainstReferenceEveryDay(benchmark::State& state) {
  std::int64_t differing = 0;
  for (auto _ : state) {
    for (std::int64_t day = kFirstDay; day <= kLastDay; ++day) {
      LunisolarRecord fast = computeLunisolar(japanMidnight(day), kJapanZoneTerm);
      LunisolarRecord reference = computeLunisolar(japanMidnight(day), kJapanZoneTerm, SeriesEvaluation::Reference);
      if (!sameIntegerKeys(fast, reference)) ++differing;
    }
  }
  state.counters["daysDiffering"] = static_cast<double>(differing);
  if (differing != 0) state.SkipWithError("the fast series changed an integer key");
}
BENCHMARK(fastAgainstReferenceEveryDay)->Iterations(1)->Unit(benchmark::kMillisecond);

// Under one request: about 56 sun and 31 moon series evaluations, in 4 solar-term searches
// (4-6 passes each) and 5-10 new-moon searches (4-9 passes each).
double centuriesOf(std::int64_t step) { return -1.0 + static_cast<double>(step % 2000) * 1e-3; }

void series(benchmark::State& state, double (*longitude)(double, SeriesEvaluation), SeriesEvaluation evaluation) {
  std::int64_t step = 0;
  for (auto _ : state) benchmark::DoNotOptimize(longitude(centuriesOf(step++), evaluation));
}
BENCHMARK_CAPTURE(series, sunFast, sunLongitude, SeriesEvaluation::Fast);
BENCHMARK_CAPTURE(series, sunReference, sunLongitude, SeriesEvaluation::Reference);
BENCHMARK_CAPTURE(series, moonFast, moonLongitude, SeriesEvaluation::Fast);
BENCHMARK_CAPTURE(series, moonReference, moonLongitude, SeriesEvaluation::Reference);

void solarTermSearch(benchmark::State& state) {
  std::int64_t day = kFirstDay;
  for (auto _ : state) {
    double start = japanMidnight(day);
    double target = floorToMultiple(30, sunLongitudeAt(start, kJapanZoneTerm));
    benchmark::DoNotOptimize(solarLongitudeTime(start, kJapanZoneTerm, target));
    day = day >= kLastDay ? kFirstDay : day + 7;
  }
}
BENCHMARK(solarTermSearch);

void newMoonSearch(benchmark::State& state) {
  std::int64_t day = kFirstDay;
  for (auto _ : state) {
    benchmark::DoNotOptimize(newMoonTime(japanMidnight(day), kJapanZoneTerm));
    day = day >= kLastDay ? kFirstDay : day + 7;
  }
}
BENCHMARK(newMoonSearch);

}  // namespace

BENCHMARK_MAIN();
