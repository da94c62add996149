// Fuzzes the interpreter (lexer, parser, evaluator) with arbitrary script text, without the
// plug-in. A step and memory budget turns runaway scripts into script errors; afterwards every
// host value must be gone.
#include <cstdint>
#include <string_view>

#include "fuzz/session.h"

namespace {
constexpr std::uint64_t kSteps = 100000;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Session session(false);
  fuzz::setRunBudget(kSteps);
  session.run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
