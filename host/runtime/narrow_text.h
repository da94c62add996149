// Conversion between UTF-16 and the host's narrow code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

inline constexpr const char* kDefaultNarrowCodePage = "CP932";

// Throws ScriptError when the system does not know the name.
void setNarrowCodePage(const std::string& name);
const std::string& narrowCodePage();

// Nothing when some character has no narrow form.
std::optional<std::string> toNarrow(std::u16string_view text);
// Bytes that are not valid in the code page become U+FFFD.
std::u16string fromNarrow(std::string_view narrow);

}  // namespace host
