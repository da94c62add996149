// print writes one line to standard output; Plugins links and unlinks plug-in libraries by
// path and by name ("libvornex.so" or "vornex"); System.getArgument reads engine options;
// Scripts runs script text and files.
#include "host/script/global_functions.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "host/platform/process.h"
#include "host/runtime/class_object.h"
#include "host/runtime/engine.h"
#include "host/runtime/plugin_loader.h"
#include "host/runtime/script_error.h"

namespace host::script {
namespace {

tjs_error print(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  std::string line;
  for (tjs_int i = 0; i < numparams; ++i) {
    if (i > 0) line += ' ';
    if (param[i]) line += param[i]->AsString().toUtf8();
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  if (result) result->Clear();
  return TJS_S_OK;
}

std::string firstArgumentText(tjs_int numparams, tTJSVariant** param) {
  if (numparams < 1 || !param[0] || param[0]->IsVoid()) return {};
  return param[0]->AsString().toUtf8();
}

// A relative path names a file beside the main script, as engine storages do; failing that,
// one relative to the working directory. The loader always gets a path with a directory, so it
// never searches the library path.
std::string pluginPath(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path given = platform::pathFromUtf8(path);
  if (given.is_relative()) {
    const fs::path besideScript = platform::pathFromUtf8(Engine::instance().appPath().toUtf8()) / given;
    std::error_code ignored;
    if (!Engine::instance().appPath().IsEmpty() && fs::exists(besideScript, ignored))
      return platform::pathToUtf8(besideScript);
    return platform::pathToUtf8(fs::path(".") / given);
  }
  return path;
}

tjs_error link(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  if (numparams < 1) return TJS_E_BADPARAMCOUNT;
  const std::string path = firstArgumentText(numparams, param);
  if (path.empty()) throwError(tTJSString(u"Plugins.link needs the path of a plug-in library"));
  PluginManager::instance().link(pluginPath(path));
  if (result) result->Clear();
  return TJS_S_OK;
}

tjs_error unlink(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  if (numparams < 1) return TJS_E_BADPARAMCOUNT;
  const bool unloaded = PluginManager::instance().unlink(firstArgumentText(numparams, param));
  if (result) *result = tTJSVariant(static_cast<tTVInteger>(unloaded ? 1 : 0));
  return TJS_S_OK;
}

// System.getArgument("-name"): an engine option's value, void when it was not given.
tjs_error getArgument(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  if (numparams < 1) return TJS_E_BADPARAMCOUNT;
  const std::optional<tTJSString> value = Engine::instance().option(param[0] ? param[0]->AsString() : tTJSString());
  if (result) *result = value ? tTJSVariant(*value) : tTJSVariant();
  return TJS_S_OK;
}

// Scripts.exec(text) and Scripts.eval(text) run script text, Scripts.execStorage(path) a file
// (relative to the main script's directory); each gives the value of the last expression.
tjs_error runScriptText(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  if (numparams < 1) return TJS_E_BADPARAMCOUNT;
  tTJSVariant value;
  Engine::instance().scriptExecutor().executeExpression(param[0] ? param[0]->AsString() : tTJSString(), &value);
  if (result) *result = value;
  return TJS_S_OK;
}

tjs_error runScriptStorage(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  if (numparams < 1) return TJS_E_BADPARAMCOUNT;
  namespace fs = std::filesystem;
  fs::path path = platform::pathFromUtf8(firstArgumentText(numparams, param));
  if (path.is_relative()) path = platform::pathFromUtf8(Engine::instance().appPath().toUtf8()) / path;
  tTJSVariant value;
  Engine::instance().scriptExecutor().executeStorage(tTJSString::fromUtf8(platform::pathToUtf8(path)), &value, false,
                                                     nullptr);
  if (result) *result = value;
  return TJS_S_OK;
}

void storeClass(iTJSDispatch2* global, ClassObject* object) {
  const tTJSVariant value(object);
  checkResult(global->writeMember(TJS_MEMBERENSURE, object->name().c_str(), nullptr, &value, global));
}

}  // namespace

void registerGlobalFunctions(iTJSDispatch2* global) {
  ObjectRef<NativeFunction> printFunction = ObjectRef<NativeFunction>::adopt(NativeFunction::create(print));
  const tTJSVariant printValue(printFunction.get());
  checkResult(global->writeMember(TJS_MEMBERENSURE, u"print", nullptr, &printValue, global));

  ObjectRef<ClassObject> plugins = ObjectRef<ClassObject>::adopt(ClassObject::create(tTJSString(u"Plugins")));
  plugins->addMethod(tTJSString(u"link"), link);
  plugins->addMethod(tTJSString(u"unlink"), unlink);
  storeClass(global, plugins.get());

  ObjectRef<ClassObject> system = ObjectRef<ClassObject>::adopt(ClassObject::create(tTJSString(u"System")));
  system->addMethod(tTJSString(u"getArgument"), getArgument);
  storeClass(global, system.get());

  ObjectRef<ClassObject> scripts = ObjectRef<ClassObject>::adopt(ClassObject::create(tTJSString(u"Scripts")));
  scripts->addMethod(tTJSString(u"exec"), runScriptText);
  scripts->addMethod(tTJSString(u"eval"), runScriptText);
  scripts->addMethod(tTJSString(u"execStorage"), runScriptStorage);
  storeClass(global, scripts.get());
}

}  // namespace host::script
