// The running program: where it lives, its arguments, its standard streams, its thread stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host::platform {

// The runner's own file; empty when the system does not say.
std::filesystem::path executablePath();
// The command-line arguments as UTF-8, argv[0] included.
std::vector<std::string> argumentsUtf8(int argc, char** argv);
// Standard output and error write exactly the bytes given (no CRLF for "\n").
void useBinaryStandardStreams();
// Paths to and from UTF-8 text (std::filesystem's narrow strings are the ANSI code page on Windows).
std::filesystem::path pathFromUtf8(const std::string& text);
std::string pathToUtf8(const std::filesystem::path& path);
std::FILE* openFile(const std::string& utf8Path, const char* mode);

struct StackBounds {
  std::uintptr_t low;  // lowest usable address
  std::size_t size;
};
// The calling thread's stack, when the system tells it.
std::optional<StackBounds> currentThreadStack();

}  // namespace host::platform
