// Buffered UTF-8 log output.
#include "host/runtime/log_writer.h"

#include <string>

#include "host/runtime/tjs_string.h"

namespace host {

// Flushing before the switch sends the lines still pending to the file they were written for, not
// to the new one.
void LogWriter::setOutput(std::FILE* file) {
  flush();
  file_ = file;
}

void LogWriter::write(std::u16string_view line) {
  if (!file_) return;
  // This is an upper bound on the encoded line plus its line end, so the check before encoding
  // keeps encodeUtf8 from writing past the buffer's end; after drain the whole capacity is free.
  const std::size_t worst = kMaxUtf8BytesPerUnit * line.size() + 1;
  if (used_ + worst > kCapacity) {
    drain();
    if (worst > kCapacity) {  // a line longer than the whole buffer goes out by itself
      const std::string text = toUtf8(line) + '\n';
      std::fwrite(text.data(), 1, text.size(), file_);
      return;
    }
  }
  // The buffer is made lazily, so a writer that only discards or only gets oversized lines never
  // allocates it.
  if (!buffer_) buffer_ = std::make_unique<char[]>(kCapacity);
  char* end = encodeUtf8(line, buffer_.get() + used_);
  *end++ = '\n';
  used_ = static_cast<std::size_t>(end - buffer_.get());
}

void LogWriter::drain() {
  if (used_ > 0 && file_) std::fwrite(buffer_.get(), 1, used_, file_);
  used_ = 0;
}

void LogWriter::flush() {
  drain();
  if (file_) std::fflush(file_);
}

}  // namespace host
