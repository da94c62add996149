// The host log's output: each line is converted from UTF-16 to UTF-8 in one pass into one
// reused buffer, and the buffer goes out in large pieces, so a line costs no allocation and
// usually no system call. Whoever owns the writer flushes it at the points where a reader of
// the log expects it complete (the script's end, an error, exit).
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace host {

class LogWriter {
 public:
  // Lines go to `file` (not owned); null discards them.
  explicit LogWriter(std::FILE* file) : file_(file) {}
  ~LogWriter() { flush(); }
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  // Flushes what is pending to the old file first; null discards from now on.
  void setOutput(std::FILE* file);
  // Adds the line and a line end; does nothing at all while discarding.
  void write(std::u16string_view line);
  // Hands what is pending to the file and flushes the file.
  void flush();

 private:
  static constexpr std::size_t kCapacity = std::size_t{64} << 10;

  void drain();

  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;  // kCapacity bytes, made at the first line
  std::size_t used_ = 0;
};

}  // namespace host
