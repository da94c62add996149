// Turns a script's UTF-8 text into tokens; a malformed literal raises a CompileError.
#pragma once

#include <string_view>
#include <vector>

#include "host/script/token.h"

namespace host::script {

// The whole text as tokens, ending with one TokenKind::End.
std::vector<Token> tokenize(std::string_view source);

}  // namespace host::script
