// The error a script's text raises before it runs: what went wrong and where.
#pragma once

#include <stdexcept>
#include <string>

#include "host/script/token.h"

namespace host::script {

class CompileError : public std::runtime_error {
 public:
  CompileError(SourcePosition where, const std::string& what) : std::runtime_error(what), position(where) {}
  SourcePosition position;
};

}  // namespace host::script
