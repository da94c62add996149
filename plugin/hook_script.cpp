// runHookScript: look the file up in the application directory, run it, log the outcome.
#include "plugin/hook_script.h"

#include "plugin/host_imports.h"
#include "plugin/log.h"

namespace vornex {
namespace {
void logHook(const ttstr& what) { verboseLog(ttstr(u"Hook script: ") + what); }
}  // namespace

void runHookScript(const ttstr& scriptName) {
  try {
    ttstr path;
    imports::getAppPath(&path);
    path += scriptName;
    logHook(path);
    if (imports::isExistentStorage(&path)) {
      imports::executeStorage(&path, nullptr, false, nullptr);
      logHook(u"Done.");
    } else {
      logHook(u"Not found.");
    }
  } catch (...) {
    try {
      logHook(u"Abort.");
    } catch (...) {
      // Even the log failed; the hook must still not take the link down.
    }
  }
}

}  // namespace vornex
