// Tokens of the TJS2 subset and the source positions every diagnostic names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::script {

// 1-based line and column (columns count code points, not bytes).
struct SourcePosition {
  int line = 0;
  int column = 0;
};

// The kinds are listed packed, as a table.
// clang-format off
enum class TokenKind {
  End,
  Identifier,
  Integer,
  Real,
  String,
  Octet,

  // keywords
  Break, Case, Catch, Class, Const, Continue, Default, Delete, Do, Else, Extends, False, For,
  Function, Global, If, Incontextof, Instanceof, Int, Invalidate, Isvalid, New, Null, Property,
  Real_, Return, String_, Super, Switch, This, Throw, True, Try, Typeof, Var, Void, While,

  // punctuation
  LeftParen, RightParen, LeftBracket, RightBracket, LeftBrace, RightBrace, Comma, Semicolon,
  Colon, Question, Dot, Arrow, DictionaryOpen,  // %[
  Bang, Tilde, Plus, Minus, Star, Slash, Percent, Backslash, Ampersand, Pipe, Caret,
  Less, Greater, LessEqual, GreaterEqual, Equal, NotEqual, StrictEqual, StrictNotEqual,
  ShiftLeft, ShiftRight, ShiftRightUnsigned, AndAnd, OrOr, PlusPlus, MinusMinus,
  Assign, PlusAssign, MinusAssign, StarAssign, SlashAssign, PercentAssign, BackslashAssign,
  AmpersandAssign, PipeAssign, CaretAssign, ShiftLeftAssign, ShiftRightAssign,
  ShiftRightUnsignedAssign, AndAndAssign, OrOrAssign,
};
// clang-format on

struct Token {
  TokenKind kind = TokenKind::End;
  SourcePosition position;
  std::string text;                 // the identifier or keyword, or the punctuation as written
  std::int64_t integer = 0;         // Integer
  double real = 0;                  // Real
  std::u16string string;            // String (escapes already applied)
  std::vector<std::uint8_t> octet;  // Octet
};

// Readable name of a token kind for messages ("')'", "identifier", "end of script").
std::string describe(TokenKind kind);

}  // namespace host::script
