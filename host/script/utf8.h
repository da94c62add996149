// Code-point steps the lexer needs: strict UTF-8 decoding and UTF-16 encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host::script {

inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

// Decodes one code point at `at`, advancing it; kInvalidCodePoint on a malformed sequence
// (then `at` moves by one byte).
char32_t decodeUtf8(std::string_view text, std::size_t& at);

void appendUtf16(std::u16string& out, char32_t codePoint);

}  // namespace host::script
