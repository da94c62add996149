// Loading and running scripts, and the global object's script-side members.
#include "host/script/interpreter.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "host/platform/process.h"
#include "host/runtime/builtin_classes.h"
#include "host/runtime/class_object.h"
#include "host/runtime/script_error.h"
#include "host/script/compile_error.h"
#include "host/script/evaluator.h"
#include "host/script/global_functions.h"
#include "host/script/parser.h"

namespace host::script {

Interpreter::Interpreter() {
  // A plain object, as in the engine: no class, so it answers no Dictionary (or other class)
  // member, and a name deleted from it is gone.
  ObjectRef<InstanceObject> global = ObjectRef<InstanceObject>::adopt(InstanceObject::create(nullptr));
  Engine::instance().setGlobalObject(global.get());
  registerBuiltinClasses(global.get());
  registerGlobalFunctions(global.get());
  Engine::instance().setScriptExecutor(this);
}

Interpreter::~Interpreter() { Engine::instance().setScriptExecutor(nullptr); }

std::string readScriptFile(const std::string& path) {
  std::ifstream file(platform::pathFromUtf8(path), std::ios::binary);
  std::error_code ignored;
  if (!file || std::filesystem::is_directory(platform::pathFromUtf8(path), ignored))
    throwError(tTJSString::fromUtf8("cannot read script file \"" + path + "\""));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void Interpreter::runFile(const std::string& path, tTJSVariant* completion) {
  runText(readScriptFile(path), path, completion);
}

void Interpreter::runText(std::string_view text, const std::string& fileName, tTJSVariant* completion) {
  std::shared_ptr<FunctionInfo> body;
  try {
    body = parseScript(text, std::make_shared<const std::string>(fileName));
  } catch (const CompileError& error) {
    throwError(tTJSString::fromUtf8(fileName + ":" + std::to_string(error.position.line) + ":" +
                                    std::to_string(error.position.column) + ": " + error.what()));
  }
  tTJSVariant value;
  runScriptBody(*body, Engine::instance().globalObject(), &value);
  if (completion) *completion = value;
}

void Interpreter::executeExpression(const tTJSString& text, tTJSVariant* result) {
  runText(text.toUtf8(), "(expression)", result);
}

void Interpreter::executeStorage(const tTJSString& path, tTJSVariant* result, bool, const tjs_char*) {
  // A script file is a list of statements; an expression is one of them, so both run alike.
  runFile(path.toUtf8(), result);
}

}  // namespace host::script
