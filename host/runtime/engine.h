// The engine's services behind the exported host functions: global object, log, command-line
// options, application path, random bits and the script executor the interpreter registers.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "host/runtime/host_object.h"
#include "host/runtime/log_writer.h"

namespace host {

// Implemented by the interpreter; lets the exported functions run script text and files
// without depending on it.
class ScriptExecutor {
 public:
  virtual ~ScriptExecutor() = default;
  // Runs `text` as script in the global context; its value goes to `result` when given.
  virtual void executeExpression(const tTJSString& text, tTJSVariant* result) = 0;
  // Runs the script file at `path`; `isExpression` evaluates it as one expression.
  virtual void executeStorage(const tTJSString& path, tTJSVariant* result, bool isExpression,
                              const tjs_char* modeText) = 0;
};

class Engine {
 public:
  static Engine& instance();

  // The global object (the engine keeps its own reference).
  void setGlobalObject(iTJSDispatch2* global);
  // No new reference; null before setGlobalObject or after shutdown.
  iTJSDispatch2* globalObject() const { return global_.get(); }

  // Log lines go as UTF-8 to `file` (not owned; default standard error) through a buffer that
  // flushLog empties; null discards them. What is pending goes to the old file first.
  void setLogOutput(std::FILE* file) { logWriter_.setOutput(file); }
  void flushLog() { logWriter_.flush(); }
  // Each log line as UTF-16 text without line end, instead of the output while a sink is set.
  void setLogSink(std::function<void(const tTJSString&)> sink);
  void log(const tTJSString& line);

  // Engine options in their "-name=value" form; the name keeps its leading "-".
  void setOption(const tTJSString& name, const tTJSString& value);
  // Parses "-name=value" (or "-name", value ""); false when the text is not an option.
  bool parseOption(const std::string& argument);
  std::optional<tTJSString> option(const tTJSString& name) const;
  void clearOptions() { options_.clear(); }

  // The main script's directory; a missing trailing "/" is added.
  void setAppPath(const tTJSString& path);
  const tTJSString& appPath() const { return appPath_; }

  // Fixed bits make every randomBits128 call return them; otherwise they come from the system.
  void setFixedRandomBits(const std::array<std::uint8_t, 16>& bits) { fixedRandomBits_ = bits; }
  void clearFixedRandomBits() { fixedRandomBits_.reset(); }
  void randomBits128(void* sixteenBytes);
  // How many times randomBits128 has run: lets tests see a fetch that leaves no other trace.
  std::uint64_t randomBitsRequests() const { return randomBitsRequests_; }

  void setScriptExecutor(ScriptExecutor* executor) { executor_ = executor; }
  // ScriptError when none is registered.
  ScriptExecutor& scriptExecutor() const;

  // Drops the global object and the built-in classes, so that only leaks remain live, then
  // unmaps the plug-in libraries unlinked so far.
  void shutdown();

 private:
  Engine() = default;

  ObjectRef<iTJSDispatch2> global_;
  std::function<void(const tTJSString&)> logSink_;
  LogWriter logWriter_{stderr};
  std::vector<std::pair<tTJSString, tTJSString>> options_;
  tTJSString appPath_;
  std::optional<std::array<std::uint8_t, 16>> fixedRandomBits_;
  std::uint64_t randomBitsRequests_ = 0;
  ScriptExecutor* executor_ = nullptr;
};

// Message with "%1" and "%2" replaced by the parameters.
tTJSString formatMessage(const tjs_char* format, const tTJSString& p1, const tTJSString& p2 = tTJSString());

}  // namespace host
