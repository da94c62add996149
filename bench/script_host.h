// The reference host's interpreter in-process, with libvornex.so linked (found beside the
// build's bench/ directory, or at $VORNEX_PLUGIN), for the whole process. The log is discarded.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/runtime/engine.h"
#include "host/runtime/plugin_loader.h"
#include "host/script/interpreter.h"

inline std::string benchPluginPath() {
  if (const char* path = std::getenv("VORNEX_PLUGIN")) return path;
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "libvornex.so").string();
}

inline host::script::Interpreter& scriptHost() {
  static host::script::Interpreter* interpreter = [] {
    auto* made = new host::script::Interpreter();
    host::Engine::instance().setLogOutput(nullptr);
    host::PluginManager::instance().link(benchPluginPath());
    return made;
  }();
  return *interpreter;
}
