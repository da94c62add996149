// The reference host with the plug-in linked, shared by the benchmarks that run scripts or
// call host objects in-process.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/runtime/engine.h"
#include "host/runtime/plugin_loader.h"
#include "host/script/interpreter.h"

// libvornex.so beside the build's bench/ directory, or $VORNEX_PLUGIN.
inline std::string pluginPath() {
  if (const char* path = std::getenv("VORNEX_PLUGIN")) return path;
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "libvornex.so").string();
}

// The host with the plug-in linked, for the whole process; the log lines go nowhere.
inline host::script::Interpreter& scriptHost() {
  static host::script::Interpreter* interpreter = [] {
    auto* made = new host::script::Interpreter();
    host::Engine::instance().setLogSink([](const tTJSString&) {});
    host::PluginManager::instance().link(pluginPath());
    return made;
  }();
  return *interpreter;
}
