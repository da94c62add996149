// Parses a script into a syntax tree whose names are bound as they are read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/script/ast.h"

namespace host::script {

// The script body as a function (no parameters; `var`s at its outermost level and its
// function and class declarations become members of `this`). Throws CompileError.
std::shared_ptr<FunctionInfo> parseScript(std::string_view source, std::shared_ptr<const std::string> fileName);

}  // namespace host::script
