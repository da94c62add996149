// UTF-8 <-> UTF-16 for the wide Windows API.
#pragma once

#include <string>
#include <string_view>

namespace host::platform {

std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

}  // namespace host::platform
