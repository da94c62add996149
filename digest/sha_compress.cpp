// Which SHA compression functions the contexts use: decided once, on the first digest.
#include "digest/sha_compress.h"

#include <cstdlib>

namespace {

ShaCompressors compressorsFor(ShaImplementation implementation) {
  if (implementation == ShaImplementation::ShaExtensions)
    return {sha1CompressShaExtensions, sha256CompressShaExtensions};
  return {sha1CompressPortable, sha256CompressPortable};
}

ShaCompressors& chosen() {
  // Built once, on the first call from either accessor; C++ runs this initialization only once,
  // even with concurrent callers. A non-empty VORNEX_PORTABLE_SHA, or a CPU without the
  // extensions, selects the portable pair.
  static ShaCompressors compressors = [] {
    const char* forcePortable = std::getenv("VORNEX_PORTABLE_SHA");
    const bool portable = (forcePortable && *forcePortable) || !shaExtensionsSupported();
    return compressorsFor(portable ? ShaImplementation::Portable : ShaImplementation::ShaExtensions);
  }();
  return compressors;
}

}  // namespace

const ShaCompressors& activeShaCompressors() { return chosen(); }

bool useShaImplementation(ShaImplementation implementation) {
  if (implementation == ShaImplementation::ShaExtensions && !shaExtensionsSupported()) return false;
  // Overwrites the shared pair in place, so every context picks up the new functions with its next
  // processBlock call.
  chosen() = compressorsFor(implementation);
  return true;
}
