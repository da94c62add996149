// The interpreter as the engine sees it: owns the global object's script-side contents and runs
// script files and texts for the runner and for the exported TVPExecute* functions.
#pragma once

#include <string>
#include <string_view>

#include "host/runtime/engine.h"

namespace host::script {

class Interpreter : public ScriptExecutor {
 public:
  // Makes the global object (built-in classes, print, Plugins), hands it to the engine and
  // registers as the engine's script executor.
  Interpreter();
  ~Interpreter() override;
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Runs a script in the global context; the value of its last expression statement goes to
  // `completion` when given. ScriptError on failure; a syntax error's message starts with
  // "file:line:column: ".
  void runFile(const std::string& path, tTJSVariant* completion = nullptr);
  void runText(std::string_view text, const std::string& fileName, tTJSVariant* completion = nullptr);

  void executeExpression(const tTJSString& text, tTJSVariant* result) override;
  void executeStorage(const tTJSString& path, tTJSVariant* result, bool isExpression,
                      const tjs_char* modeText) override;
};

// The whole file, or ScriptError naming it.
std::string readScriptFile(const std::string& path);

}  // namespace host::script
