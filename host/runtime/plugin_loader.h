// Loading plug-in libraries: load, V2Link with the host's exporter, V2Unlink, unload.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "abi/exporter.h"
#include "host/runtime/tjs_string.h"

namespace host {

class PluginLibrary {
 public:
  // Opens the library and finds its three entry points; ScriptError naming the path and the
  // missing piece otherwise. Does not link.
  static std::unique_ptr<PluginLibrary> open(const std::string& path);
  ~PluginLibrary();  // unloads the library

  tHRESULT link();                            // V2Link with the host's function exporter
  tHRESULT unlink();                          // V2Unlink
  const tjs_char* optionDescription() const;  // GetOptionDesc

  const std::string& path() const { return path_; }
  // The file name without directory, e.g. "libvornex.so".
  std::string fileName() const;
  // True for the file name or for it without "lib" and the extension ("vornex").
  bool answersTo(const std::string& name) const;

 private:
  PluginLibrary(std::string path, void* handle);

  std::string path_;
  void* handle_ = nullptr;
  tV2LinkFunction link_ = nullptr;
  tV2UnlinkFunction unlink_ = nullptr;
  tGetOptionDescFunction optionDesc_ = nullptr;
};

// The linked plug-ins, for Plugins.link / Plugins.unlink and the runner.
class PluginManager {
 public:
  static PluginManager& instance();
  ~PluginManager();

  // Opens and links; ScriptError when it cannot be loaded or V2Link fails (a library whose
  // V2Link ran stays loaded and listed).
  void link(const std::string& path);
  // True when V2Unlink returned 0 and the library was unloaded; false when it refused.
  // ScriptError when no linked plug-in answers to `name`.
  bool unlink(const std::string& name);
  // Unlinks every plug-in, newest first; returns false when one refused (it stays loaded).
  bool unlinkAll();
  bool isLinked(const std::string& name) const;
  // Unmaps the libraries unlinked so far. Instances of a plug-in's classes may outlive its
  // unlink and still run its code when they go, so Engine::shutdown calls this last.
  void closeUnlinked();

 private:
  std::vector<std::unique_ptr<PluginLibrary>> libraries_;
  std::vector<std::unique_ptr<PluginLibrary>> unlinked_;
};

}  // namespace host
