// Loading a shared library and finding its exports, with the system's own words for a failure.
#pragma once

#include <string>

namespace host::platform {

// The plug-in the runner links when none is named: the library built beside it.
#if defined(_WIN32)
inline constexpr const char* kDefaultPluginFileName = "vornex.dll";
#else
inline constexpr const char* kDefaultPluginFileName = "libvornex.so";
#endif

// The library at `path` (UTF-8), or nullptr with `reason` saying why it could not be loaded.
void* openLibrary(const std::string& path, std::string& reason);
void* findSymbol(void* library, const char* name);
void closeLibrary(void* library);

}  // namespace host::platform
