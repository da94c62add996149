// Log lines through TVPAddLog; the verbose switch is set once per link.
#include "plugin/log.h"

#include "plugin/host_imports.h"

namespace vornex {
namespace {
bool verboseEnabled = false;
}

void addLog(const ttstr& line) { imports::addLog(&line); }

void setVerbose(bool verbose) { verboseEnabled = verbose; }

void verboseLog(const ttstr& text) {
  if (!verboseEnabled) return;
  ttstr line(u"vornex");
  line += u": ";
  line += text;
  addLog(line);
}

}  // namespace vornex
