// Remembers where in a script the error now propagating first passed, so the runner can name
// file, line and column even for errors raised deep inside the runtime or a plug-in.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/runtime/script_error.h"
#include "host/script/token.h"

namespace host::script {

struct ErrorSite {
  std::shared_ptr<const std::string> fileName;
  SourcePosition position;
};

// Call only inside a catch handler: records the site unless this exception already has one
// (the innermost site is the one that counts).
void noteErrorSite(const std::shared_ptr<const std::string>& fileName, SourcePosition position);
// Call only inside a catch handler: the site recorded for the exception being handled.
std::optional<ErrorSite> currentErrorSite();
// Drops the record (it keeps the exception alive, with its strings and objects).
void forgetErrorSite();

// "file:line:column: message" when the site is known, else the message (inside a handler).
std::string describeCurrentError(const std::string& message);

}  // namespace host::script
