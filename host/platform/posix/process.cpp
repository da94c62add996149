// The running program on a POSIX system: paths and arguments are bytes, streams are binary.
#include "host/platform/process.h"

#include <pthread.h>

namespace host::platform {

std::filesystem::path executablePath() {
  std::error_code error;
  // Reads the Linux /proc link to the running program. When it cannot be read, the path is empty
  // and callers fall back to the current directory.
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

// POSIX arguments are already bytes, so they are copied unchanged with argv[0] included.
std::vector<std::string> argumentsUtf8(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

// POSIX streams never translate newlines, so there is nothing to do.
void useBinaryStandardStreams() {}

std::filesystem::path pathFromUtf8(const std::string& text) { return std::filesystem::path(text); }

std::string pathToUtf8(const std::filesystem::path& path) { return path.string(); }

std::FILE* openFile(const std::string& utf8Path, const char* mode) { return std::fopen(utf8Path.c_str(), mode); }

std::optional<StackBounds> currentThreadStack() {
  pthread_attr_t attributes;
  // pthread_getattr_np is a GNU extension that reports the running thread's actual stack.
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return std::nullopt;
  void* low = nullptr;
  std::size_t size = 0;
  const int status = pthread_attr_getstack(&attributes, &low, &size);
  pthread_attr_destroy(&attributes);
  // `low` is the stack's lowest address; a size of zero is treated as unknown.
  if (status != 0 || size == 0) return std::nullopt;
  return StackBounds{reinterpret_cast<std::uintptr_t>(low), size};
}

}  // namespace host::platform
