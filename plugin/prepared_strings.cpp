// PreparedStrings: made in one go, released in one go.
#include "plugin/prepared_strings.h"

#include <memory>

namespace vornex {

void PreparedStrings::make(std::size_t count, const std::function<std::u16string(std::size_t)>& textOf) {
  auto made = std::make_unique<std::vector<ttstr>>();
  made->reserve(count);
  for (std::size_t i = 0; i < count; ++i) made->emplace_back(textOf(i).c_str());
  release();
  strings_ = made.release();
}

void PreparedStrings::release() {
  delete strings_;
  strings_ = nullptr;
}

}  // namespace vornex
