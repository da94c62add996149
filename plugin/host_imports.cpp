// Resolving host functions by signature through the exporter V2Link received.
#include "plugin/host_imports.h"

#include <stdexcept>
#include <string>

namespace vornex::imports {
namespace {

iTVPFunctionExporter* theExporter = nullptr;

void* queryHostFunction(const char* signature) {
  if (!theExporter) return nullptr;
  void* function = nullptr;
  if (!theExporter->QueryFunctionsByNarrowString(&signature, &function, 1)) return nullptr;
  return function;
}

}  // namespace

void setExporter(iTVPFunctionExporter* exporter) { theExporter = exporter; }

void* importHostFunction(const char* signature) {
  if (void* function = queryHostFunction(signature)) return function;
  static void (*raiseUnbound)(const char*) = nullptr;
  if (!raiseUnbound) {
    raiseUnbound = reinterpret_cast<void (*)(const char*)>(
        queryHostFunction("void ::TVPThrowPluginUnboundFunctionError(const char *)"));
  }
  if (raiseUnbound) raiseUnbound(signature);
  // A host without even its unbound-function error (or one whose error returned): never hand
  // back a null address to be called.
  throw std::runtime_error(std::string("vornex: host function not found: ") + signature);
}

}  // namespace vornex::imports
