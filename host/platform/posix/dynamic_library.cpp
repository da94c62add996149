// Shared libraries through the dynamic loader.
#include "host/platform/dynamic_library.h"

#include <dlfcn.h>

namespace host::platform {

void* openLibrary(const std::string& path, std::string& reason) {
  // Clears any earlier message, so the one read after a failure belongs to this dlopen.
  dlerror();
  // RTLD_NOW makes unresolved symbols fail the load here, not at their first call. RTLD_LOCAL
  // keeps the library's symbols out of other libraries' lookups.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* text = dlerror();
    reason = text ? text : "dlopen failed";
  }
  return library;
}

void* findSymbol(void* library, const char* name) { return dlsym(library, name); }

void closeLibrary(void* library) { dlclose(library); }

}  // namespace host::platform
