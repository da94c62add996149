// Throughput of our MD5, SHA-1 and SHA-256 beside OpenSSL's on the same buffers, and the ratio.
#include "digest/md5_context.h"
#include "digest/sha1_context.h"
#include "digest/sha256_context.h"
#include "digest/sha_compress.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "thread_cpu_time.h"

#include <cstdint>
#include <random>
#include <vector>

namespace {

void md5(const std::vector<std::uint8_t>& message) {
  Md5Context context;
  context.init();
  context.update(message.data(), static_cast<std::int32_t>(message.size()));
  std::uint8_t digest[Md5Context::kDigestSize];
  context.finish(digest);
  benchmark::DoNotOptimize(digest);
}

template <class Context>
void sha(const std::vector<std::uint8_t>& message) {
  Context context;
  context.input(message.data(), static_cast<std::uint32_t>(message.size()));
  context.finish();
  // The digest itself, as OpenSSL gives it; the text form is not part of the comparison.
  benchmark::DoNotOptimize(context.intermediateHash);
}

// Each iteration hashes about 1 MiB with ours and then with OpenSSL, so both see the same
// buffer, cache state and machine load, and the clock is read too rarely to matter at 64 B.
template <void (*Ours)(const std::vector<std::uint8_t>&), const EVP_MD* (*Reference)()>
void compareWithOpenSsl(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::vector<std::uint8_t> message(size);
  std::mt19937 random(17);
  for (auto& byte : message) byte = static_cast<std::uint8_t>(random());
  const std::size_t repeats = std::max<std::size_t>(1, (1u << 20) / size);
  const EVP_MD* algorithm = Reference();

  double oursTime = 0, referenceTime = 0;
  for (auto _ : state) {
    const double start = threadCpuNanoseconds();
    for (std::size_t i = 0; i < repeats; ++i) Ours(message);
    const double middle = threadCpuNanoseconds();
    for (std::size_t i = 0; i < repeats; ++i) {
      unsigned char digest[EVP_MAX_MD_SIZE];
      unsigned int length = 0;
      EVP_Digest(message.data(), message.size(), digest, &length, algorithm, nullptr);
      benchmark::DoNotOptimize(digest);
    }
    oursTime += middle - start;
    referenceTime += threadCpuNanoseconds() - middle;
  }

  const double megabytes = static_cast<double>(size * repeats * state.iterations()) / 1e6;
  const double oursRate = megabytes / (oursTime / 1e9);
  const double referenceRate = megabytes / (referenceTime / 1e9);
  state.counters["ours_MB/s"] = oursRate;
  state.counters["openssl_MB/s"] = referenceRate;
  state.counters["ratio"] = oursRate / referenceRate;
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(64)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
}

BENCHMARK(compareWithOpenSsl<md5, EVP_md5>)->Name("md5")->Apply(sizes);
BENCHMARK(compareWithOpenSsl<sha<Sha1Context>, EVP_sha1>)->Name("sha1")->Apply(sizes);
BENCHMARK(compareWithOpenSsl<sha<Sha256Context>, EVP_sha256>)->Name("sha256")->Apply(sizes);

// The portable SHA code, as a CPU without the SHA extensions runs it. Registered last: the switch
// stays for the rest of the run.
template <void (*Ours)(const std::vector<std::uint8_t>&), const EVP_MD* (*Reference)()>
void portablyComparedWithOpenSsl(benchmark::State& state) {
  useShaImplementation(ShaImplementation::Portable);
  compareWithOpenSsl<Ours, Reference>(state);
}

BENCHMARK(portablyComparedWithOpenSsl<sha<Sha1Context>, EVP_sha1>)->Name("sha1_portable")->Apply(sizes);
BENCHMARK(portablyComparedWithOpenSsl<sha<Sha256Context>, EVP_sha256>)->Name("sha256_portable")->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
