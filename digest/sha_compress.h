// The SHA-1 and SHA-256 compression functions (one 64-byte block into the hash words): the
// portable ones, the ones on the x86 SHA extensions, and the choice the contexts use.
#pragma once

#include <cstdint>

using ShaCompress = void (*)(std::uint32_t* hash, const std::uint8_t* block);

void sha1CompressPortable(std::uint32_t* hash, const std::uint8_t* block);
void sha256CompressPortable(std::uint32_t* hash, const std::uint8_t* block);

// True when this CPU has the SHA extensions (with SSSE3 and SSE4.1) and this build has code
// for them; the two functions below may be called only then.
bool shaExtensionsSupported();
void sha1CompressShaExtensions(std::uint32_t* hash, const std::uint8_t* block);
void sha256CompressShaExtensions(std::uint32_t* hash, const std::uint8_t* block);

enum class ShaImplementation { Portable, ShaExtensions };

struct ShaCompressors {
  ShaCompress sha1;
  ShaCompress sha256;
};

// Chosen at the first use: the SHA extensions where the CPU has them, unless the environment
// variable VORNEX_PORTABLE_SHA is set and not empty.
const ShaCompressors& activeShaCompressors();
// Switches every context to `implementation` (a hook for tests and benchmarks); false, changing
// nothing, when this CPU lacks it.
bool useShaImplementation(ShaImplementation implementation);
