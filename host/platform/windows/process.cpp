// The running program on Windows: UTF-16 paths and arguments, binary standard streams.
#include "host/platform/process.h"

#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "host/platform/windows/wide_text.h"

namespace host::platform {

// GetModuleFileNameW returns the buffer size when it had to cut the path short, so only a length
// below the size means the whole path fit; otherwise the buffer doubles (260, 520, 1040 ...) and
// the call is repeated. A length of 0 is a failure and yields an empty path.
std::filesystem::path executablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::filesystem::path(buffer.substr(0, length));
    buffer.resize(buffer.size() * 2);
  }
}

// Reparses the wide command line so characters outside the narrow code page survive; if that
// fails, the narrow argv is used as it is.
std::vector<std::string> argumentsUtf8(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

// Binary mode stops the C runtime from writing each "\n" as "\r\n".
void useBinaryStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::filesystem::path pathFromUtf8(const std::string& text) { return std::filesystem::path(wideFromUtf8(text)); }

std::string pathToUtf8(const std::filesystem::path& path) { return utf8FromWide(path.wstring()); }

// _wfopen takes both the path and the mode as wide strings.
std::FILE* openFile(const std::string& utf8Path, const char* mode) {
  return _wfopen(wideFromUtf8(utf8Path).c_str(), wideFromUtf8(mode).c_str());
}

// The limits give the lowest address and the top of the stack; the bounds are the low end and the
// distance between them, and nothing is returned unless top lies above low.
std::optional<StackBounds> currentThreadStack() {
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  if (high <= low) return std::nullopt;
  return StackBounds{static_cast<std::uintptr_t>(low), static_cast<std::size_t>(high - low)};
}

}  // namespace host::platform
