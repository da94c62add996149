// Shared libraries through LoadLibraryW, with the system's message for a failure.
#include "host/platform/dynamic_library.h"

#include <windows.h>

#include "host/platform/windows/wide_text.h"

namespace host::platform {
namespace {

std::string systemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer ? buffer : L"", length);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  if (text.empty()) return "error " + std::to_string(code);
  return utf8FromWide(text);
}

}  // namespace

void* openLibrary(const std::string& path, std::string& reason) {
  // No error dialog box for a library that cannot be loaded: the caller reports it.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE library = LoadLibraryW(wideFromUtf8(path).c_str());
  const DWORD code = GetLastError();
  SetErrorMode(previousMode);
  if (!library) {
    reason = systemMessage(code);
    // Some messages name the file as an insert ("Bad EXE format for %1.").
    if (const std::size_t insert = reason.find("%1"); insert != std::string::npos) reason.replace(insert, 2, path);
  }
  return reinterpret_cast<void*>(library);
}

void* findSymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace host::platform
