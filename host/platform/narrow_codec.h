// Conversion between UTF-16 and a narrow code page named like "CP932" or "UTF-8". Code page 932
// converts as Windows converts it (the engine's platform) on every system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host::platform {

bool isKnownCodePage(const std::string& name);
// Nothing when some character has no form in the code page (no best-fit substitutes).
std::optional<std::string> encodeNarrow(const std::string& codePage, std::u16string_view text);
// Every byte that does not start a valid character becomes U+FFFD.
std::u16string decodeNarrow(const std::string& codePage, std::string_view bytes);

}  // namespace host::platform
