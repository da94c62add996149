// Plug-in libraries: loading, the three entry points, link and unlink.
#include "host/runtime/plugin_loader.h"

#include <algorithm>

#include "host/exports.h"
#include "host/platform/dynamic_library.h"
#include "host/runtime/script_error.h"

namespace host {
namespace {

// Message is "cannot load plug-in <path>: <reason>".
[[noreturn]] void loadError(const std::string& path, const std::string& reason) {
  throwError(tTJSString::fromUtf8("cannot load plug-in " + path + ": " + reason));
}

}  // namespace

PluginLibrary::PluginLibrary(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}

// The handle is owned by the unique_ptr before any symbol lookup, so when a lookup throws the
// destructor still closes the library.
std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path) {
  std::string reason;
  void* handle = platform::openLibrary(path, reason);
  if (!handle) loadError(path, reason);
  std::unique_ptr<PluginLibrary> library(new PluginLibrary(path, handle));
  // Looks up V2Link, V2Unlink and GetOptionDesc in that order, so the error names the first one
  // missing.
  auto find = [&](const char* name) {
    void* symbol = platform::findSymbol(handle, name);
    if (!symbol) loadError(path, std::string("it does not export ") + name);
    return symbol;
  };
  library->link_ = reinterpret_cast<tV2LinkFunction>(find("V2Link"));
  library->unlink_ = reinterpret_cast<tV2UnlinkFunction>(find("V2Unlink"));
  library->optionDesc_ = reinterpret_cast<tGetOptionDescFunction>(find("GetOptionDesc"));
  return library;
}

PluginLibrary::~PluginLibrary() {
  if (handle_) platform::closeLibrary(handle_);
}

tHRESULT PluginLibrary::link() { return link_(&functionExporter()); }

tHRESULT PluginLibrary::unlink() { return unlink_(); }

const tjs_char* PluginLibrary::optionDescription() const { return optionDesc_(); }

// Both '/' and '\\' count as separators; a path with neither is its own file name.
std::string PluginLibrary::fileName() const {
  std::size_t slash = path_.find_last_of("/\\");
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

bool PluginLibrary::answersTo(const std::string& name) const {
  std::string file = fileName();
  if (name == file) return true;
  // The stem ends at the first dot, so "libfoo.so.1" gives "foo"; "lib" is removed only at the
  // start.
  std::string stem = file.substr(0, file.find('.'));
  if (stem.rfind("lib", 0) == 0) stem = stem.substr(3);
  // The empty-name check keeps an empty stem, e.g. from "lib.so", from matching an empty name.
  return !name.empty() && name == stem;
}

PluginManager& PluginManager::instance() {
  static PluginManager manager;
  return manager;
}

PluginManager::~PluginManager() {
  // Objects of a plug-in still linked at exit may outlive this manager; its code stays mapped.
  // The libraries move to a list that is never destroyed but stays reachable, so a leak checker
  // sees no lost handle.
  static auto* const kept = new std::vector<std::unique_ptr<PluginLibrary>>;
  for (std::unique_ptr<PluginLibrary>& library : libraries_) kept->push_back(std::move(library));
  for (std::unique_ptr<PluginLibrary>& library : unlinked_) kept->push_back(std::move(library));
}

// open throws before anything is listed, so a library that fails to load or lacks an entry point
// leaves the lists unchanged.
void PluginManager::link(const std::string& path) {
  std::unique_ptr<PluginLibrary> library = PluginLibrary::open(path);
  // Once V2Link has run, the host may hold the plug-in's objects: the library stays loaded
  // even when linking fails.
  PluginLibrary& linking = *library;
  libraries_.push_back(std::move(library));
  tHRESULT result = linking.link();
  if (result != kHResultOk)
    throwError(tTJSString::fromUtf8("cannot link plug-in " + path + ": V2Link failed with " + std::to_string(result)));
}

bool PluginManager::unlink(const std::string& name) {
  // Searches newest first, so when two libraries answer to the same name the one linked last is
  // unlinked.
  auto found = std::find_if(libraries_.rbegin(), libraries_.rend(),
                            [&](const std::unique_ptr<PluginLibrary>& library) { return library->answersTo(name); });
  if (found == libraries_.rend()) throwError(tTJSString::fromUtf8("plug-in " + name + " is not linked"));
  // On refusal the library stays in libraries_ and stays loaded.
  if ((*found)->unlink() != kHResultOk) return false;
  // std::next(found).base() turns the reverse iterator into a forward iterator to the same
  // element.
  auto position = std::next(found).base();
  // The library moves to unlinked_ instead of being destroyed, so its code stays mapped until
  // closeUnlinked.
  unlinked_.push_back(std::move(*position));
  libraries_.erase(position);
  return true;
}

bool PluginManager::unlinkAll() {
  bool all = true;
  // Walking backward means erasing index i does not shift the entries still to visit, and it
  // unlinks newest first.
  for (std::size_t i = libraries_.size(); i-- > 0;) {
    if (libraries_[i]->unlink() == kHResultOk) {
      unlinked_.push_back(std::move(libraries_[i]));
      libraries_.erase(libraries_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      all = false;
    }
  }
  return all;
}

// Destroying the entries runs ~PluginLibrary, which closes each handle.
void PluginManager::closeUnlinked() { unlinked_.clear(); }

bool PluginManager::isLinked(const std::string& name) const {
  return std::any_of(libraries_.begin(), libraries_.end(),
                     [&](const std::unique_ptr<PluginLibrary>& library) { return library->answersTo(name); });
}

}  // namespace host
