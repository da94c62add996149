// The scanner: one pass over the text, longest punctuation first, literals decoded on the spot.
#include "host/script/lexer.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "host/runtime/tjs_string.h"
#include "host/script/compile_error.h"
#include "host/script/utf8.h"

namespace host::script {
namespace {

// Built once, on the first call, and shared by scanWord and describe. Lookup is exact and
// case-sensitive, so "If" scans as an identifier. Each kind appears once, so describe's reverse
// search finds a single spelling whatever the map's iteration order.
const std::unordered_map<std::string_view, TokenKind>& keywords() {
  static const std::unordered_map<std::string_view, TokenKind> table = {
      {"break", TokenKind::Break},
      {"case", TokenKind::Case},
      {"catch", TokenKind::Catch},
      {"class", TokenKind::Class},
      {"const", TokenKind::Const},
      {"continue", TokenKind::Continue},
      {"default", TokenKind::Default},
      {"delete", TokenKind::Delete},
      {"do", TokenKind::Do},
      {"else", TokenKind::Else},
      {"extends", TokenKind::Extends},
      {"false", TokenKind::False},
      {"for", TokenKind::For},
      {"function", TokenKind::Function},
      {"global", TokenKind::Global},
      {"if", TokenKind::If},
      {"incontextof", TokenKind::Incontextof},
      {"instanceof", TokenKind::Instanceof},
      {"int", TokenKind::Int},
      {"invalidate", TokenKind::Invalidate},
      {"isvalid", TokenKind::Isvalid},
      {"new", TokenKind::New},
      {"null", TokenKind::Null},
      {"property", TokenKind::Property},
      {"real", TokenKind::Real_},
      {"return", TokenKind::Return},
      {"string", TokenKind::String_},
      {"super", TokenKind::Super},
      {"switch", TokenKind::Switch},
      {"this", TokenKind::This},
      {"throw", TokenKind::Throw},
      {"true", TokenKind::True},
      {"try", TokenKind::Try},
      {"typeof", TokenKind::Typeof},
      {"var", TokenKind::Var},
      {"void", TokenKind::Void},
      {"while", TokenKind::While},
  };
  return table;
}

// Punctuation, longest spelling first so that ">>>=" wins over ">>" and ">".
struct Punctuation {
  std::string_view spelling;
  TokenKind kind;
};
// scanToken takes the first entry whose spelling matches at the current position, so an entry must
// come before every shorter entry that is a prefix of it: "&&=" before "&&" before "&", and "%["
// and "%=" before "%". "<%" never reaches this table.
constexpr Punctuation kPunctuation[] = {
    {">>>=", TokenKind::ShiftRightUnsignedAssign},
    {"===", TokenKind::StrictEqual},
    {"!==", TokenKind::StrictNotEqual},
    {">>>", TokenKind::ShiftRightUnsigned},
    {"<<=", TokenKind::ShiftLeftAssign},
    {">>=", TokenKind::ShiftRightAssign},
    {"&&=", TokenKind::AndAndAssign},
    {"||=", TokenKind::OrOrAssign},
    {"==", TokenKind::Equal},
    {"!=", TokenKind::NotEqual},
    {"<=", TokenKind::LessEqual},
    {">=", TokenKind::GreaterEqual},
    {"<<", TokenKind::ShiftLeft},
    {">>", TokenKind::ShiftRight},
    {"&&", TokenKind::AndAnd},
    {"||", TokenKind::OrOr},
    {"++", TokenKind::PlusPlus},
    {"--", TokenKind::MinusMinus},
    {"+=", TokenKind::PlusAssign},
    {"-=", TokenKind::MinusAssign},
    {"*=", TokenKind::StarAssign},
    {"/=", TokenKind::SlashAssign},
    {"%=", TokenKind::PercentAssign},
    {"\\=", TokenKind::BackslashAssign},
    {"&=", TokenKind::AmpersandAssign},
    {"|=", TokenKind::PipeAssign},
    {"^=", TokenKind::CaretAssign},
    {"=>", TokenKind::Arrow},
    {"%[", TokenKind::DictionaryOpen},
    {"(", TokenKind::LeftParen},
    {")", TokenKind::RightParen},
    {"[", TokenKind::LeftBracket},
    {"]", TokenKind::RightBracket},
    {"{", TokenKind::LeftBrace},
    {"}", TokenKind::RightBrace},
    {",", TokenKind::Comma},
    {";", TokenKind::Semicolon},
    {":", TokenKind::Colon},
    {"?", TokenKind::Question},
    {".", TokenKind::Dot},
    {"!", TokenKind::Bang},
    {"~", TokenKind::Tilde},
    {"+", TokenKind::Plus},
    {"-", TokenKind::Minus},
    {"*", TokenKind::Star},
    {"/", TokenKind::Slash},
    {"%", TokenKind::Percent},
    {"\\", TokenKind::Backslash},
    {"&", TokenKind::Ampersand},
    {"|", TokenKind::Pipe},
    {"^", TokenKind::Caret},
    {"<", TokenKind::Less},
    {">", TokenKind::Greater},
    {"=", TokenKind::Assign},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Any byte at or above 0x80 counts, so every non-ASCII character, letters or not, can start or
// continue a name. Only a code point's first byte is tested, because advance consumes the whole
// code point.
bool isIdentifierStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool isIdentifierPart(char c) { return isIdentifierStart(c) || isDigit(c); }
// Returns -1 for a non-hex character. scanNumber also uses it for binary digits by rejecting
// values at or above the base, so only '0' and '1' pass for "0b".
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Scanner {
 public:
  explicit Scanner(std::string_view source) : source_(source) {
    // Skipping the mark leaves the column at 1, so positions on the first line do not count it.
    if (source_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;  // byte-order mark
  }

  // The list always ends with one token left at its default kind. Its position is where trailing
  // spaces and comments end. A CompileError stops the scan with no partial list.
  std::vector<Token> run() {
    std::vector<Token> tokens;
    for (;;) {
      skipSpaceAndComments();
      Token token;
      token.position = here();
      if (at_ >= source_.size()) {
        tokens.push_back(std::move(token));
        return tokens;
      }
      scanToken(token);
      tokens.push_back(std::move(token));
    }
  }

 private:
  SourcePosition here() const { return {line_, column_}; }
  bool atEnd() const { return at_ >= source_.size(); }
  // Past the end this yields '\0', so lookahead tests such as peek(1) == '/' are simply false at
  // the end of the text, with no bounds check at the call site.
  char peek(std::size_t ahead = 0) const { return at_ + ahead < source_.size() ? source_[at_ + ahead] : '\0'; }

  // Advances over one code point, keeping line and column.
  char32_t advance() {
    // decodeUtf8 moves at_ past the whole code point. The column counts code points, not bytes, so
    // "é" moves it by one.
    const char32_t codePoint = decodeUtf8(source_, at_);
    if (codePoint == kInvalidCodePoint) throw CompileError(here(), "invalid UTF-8 in script text");
    if (codePoint == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    return codePoint;
  }

  void skipSpaceAndComments() {
    while (!atEnd()) {
      const char c = peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
        advance();
      } else if (c == '/' && peek(1) == '/') {
        while (!atEnd() && peek() != '\n') advance();
      } else if (c == '/' && peek(1) == '*') {
        const SourcePosition start = here();
        advance();
        advance();
        while (!(peek() == '*' && peek(1) == '/')) {
          if (atEnd()) throw CompileError(start, "unterminated comment");
          advance();
        }
        advance();
        advance();
      } else {
        return;
      }
    }
  }

  void scanToken(Token& token) {
    const char c = peek();
    // The order of these tests matters. ".5" is a number, while "." before a non-digit falls
    // through to Dot. "<" directly followed by "%" always opens an octet literal and is never two
    // tokens.
    if (isDigit(c) || (c == '.' && isDigit(peek(1)))) return scanNumber(token);
    if (isIdentifierStart(c)) return scanWord(token);
    if (c == '"' || c == '\'') return scanString(token);
    if (c == '<' && peek(1) == '%') return scanOctet(token);
    for (const Punctuation& p : kPunctuation) {
      if (source_.substr(at_, p.spelling.size()) == p.spelling) {
        token.kind = p.kind;
        token.text = std::string(p.spelling);
        // Punctuation is ASCII, so one advance per byte keeps the line and column right.
        for (std::size_t i = 0; i < p.spelling.size(); ++i) advance();
        return;
      }
    }
    std::u16string shown;
    // advance decodes the whole code point, so the message shows the complete character, converted
    // through UTF-16 back to UTF-8.
    appendUtf16(shown, advance());
    throw CompileError(token.position, "unexpected character '" + host::toUtf8(shown) + "'");
  }

  void scanWord(Token& token) {
    const std::size_t start = at_;
    while (!atEnd() && isIdentifierPart(peek())) advance();
    token.text = std::string(source_.substr(start, at_ - start));
    const auto keyword = keywords().find(token.text);
    token.kind = keyword == keywords().end() ? TokenKind::Identifier : keyword->second;
  }

  void scanNumber(Token& token) {
    const std::size_t start = at_;
    if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X' || peek(1) == 'b' || peek(1) == 'B')) {
      const int base = (peek(1) == 'x' || peek(1) == 'X') ? 16 : 2;
      advance();
      advance();
      std::uint64_t value = 0;
      int digits = 0;
      // "0b12" stops at '2' and yields 0b1 followed by the integer 2. "0x" with no digits is an
      // error. Overflow wraps, so 0xFFFFFFFFFFFFFFFF becomes -1.
      while (!atEnd() && hexValue(peek()) >= 0 && hexValue(peek()) < base) {
        // Wider literals keep their low 64 bits, as two's complement.
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(hexValue(peek()));
        advance();
        ++digits;
      }
      if (digits == 0) throw CompileError(token.position, "digits expected after '0x' or '0b'");
      token.kind = TokenKind::Integer;
      token.integer = static_cast<std::int64_t>(value);
    } else {
      bool isReal = false;
      while (isDigit(peek())) advance();
      if (peek() == '.' && isDigit(peek(1))) {
        isReal = true;
        advance();
        while (isDigit(peek())) advance();
      } else if (peek() == '.' && !isIdentifierStart(peek(1)) && peek(1) != '.') {
        isReal = true;  // "1." is a real
        advance();
      }
      // An exponent is taken only when digits follow it. "1e" leaves 'e' behind, which the check
      // at the end rejects. In "1.e5", the dot is left behind first, so the result is integer 1,
      // Dot, then the name e5.
      if ((peek() == 'e' || peek() == 'E') &&
          (isDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && isDigit(peek(2))))) {
        isReal = true;
        advance();
        if (peek() == '+' || peek() == '-') advance();
        while (isDigit(peek())) advance();
      }
      const std::string spelling(source_.substr(start, at_ - start));
      // Reaching here with isReal false means the spelling is digits only. A value too large for
      // an integer becomes a real: 9223372036854775809 scans as a Real token.
      if (!isReal) isReal = !decimalFitsInteger(spelling, token.integer);
      if (isReal) {
        token.kind = TokenKind::Real;
        token.real = std::strtod(spelling.c_str(), nullptr);
      } else {
        token.kind = TokenKind::Integer;
      }
    }
    token.text = std::string(source_.substr(start, at_ - start));
    // Rejects digits running straight into a name, such as "12px" or "0x1g".
    if (isIdentifierStart(peek())) throw CompileError(here(), "unexpected character after a number");
  }

  // 9223372036854775808 still fits: it is the magnitude of the smallest integer, which the
  // unary minus then produces by wrapping.
  static bool decimalFitsInteger(const std::string& digits, std::int64_t& value) {
    std::uint64_t magnitude = 0;
    for (const char d : digits) {
      const std::uint64_t digit = static_cast<std::uint64_t>(d - '0');
      // 922337203685477580 is 2^63 / 10. Beyond it, multiplying by 10 alone passes 2^63. Example:
      // 922337203685477580 followed by the digit 9 gives 9223372036854775809, which is above 2^63,
      // so the function returns false.
      if (magnitude > (UINT64_C(1) << 63) / 10 || magnitude * 10 + digit > (UINT64_C(1) << 63)) {
        return false;
      }
      magnitude = magnitude * 10 + digit;
    }
    value = static_cast<std::int64_t>(magnitude);
    return true;
  }

  void scanString(Token& token) {
    const char quote = peek();
    advance();
    token.kind = TokenKind::String;
    for (;;) {
      // A raw newline may not appear inside a string, so each string literal ends on the line it
      // starts on.
      if (atEnd() || peek() == '\n') throw CompileError(token.position, "unterminated string literal");
      if (peek() == quote) {
        advance();
        return;
      }
      if (peek() != '\\') {
        appendUtf16(token.string, advance());
        continue;
      }
      // Escape errors point at the backslash, not at the start of the string.
      const SourcePosition escapeStart = here();
      advance();
      if (atEnd()) throw CompileError(token.position, "unterminated string literal");
      const char32_t escape = advance();
      switch (escape) {
        case 'n': token.string += u'\n'; break;
        case 't': token.string += u'\t'; break;
        case 'r': token.string += u'\r'; break;
        case 'a': token.string += u'\a'; break;
        case 'b': token.string += u'\b'; break;
        case 'f': token.string += u'\f'; break;
        case 'v': token.string += u'\v'; break;
        // "\0" always gives one NUL character and reads no further digits: "\012" is NUL, '1',
        // '2'.
        case '0': token.string += u'\0'; break;
        case 'x': appendUtf16(token.string, hexEscape(2, escapeStart)); break;
        case 'u': appendUtf16(token.string, hexEscape(4, escapeStart)); break;
        // A backslash before a line break puts the line break itself into the string, and advance
        // counts the new line.
        default: appendUtf16(token.string, escape); break;  // \\ \" \' and any other character
      }
    }
  }

  char32_t hexEscape(int digits, SourcePosition where) {
    char32_t value = 0;
    for (int i = 0; i < digits; ++i) {
      const int digit = hexValue(peek());
      if (digit < 0) throw CompileError(where, "malformed escape sequence");
      value = value * 16 + static_cast<char32_t>(digit);
      advance();
    }
    return value;
  }

  // <% 01 ff 7f %>: pairs of hex digits, spaces allowed between bytes.
  void scanOctet(Token& token) {
    advance();
    advance();
    token.kind = TokenKind::Octet;
    for (;;) {
      skipSpaceAndComments();
      if (atEnd()) throw CompileError(token.position, "unterminated octet literal");
      if (peek() == '%' && peek(1) == '>') {
        advance();
        advance();
        return;
      }
      const int high = hexValue(peek());
      const int low = hexValue(peek(1));
      if (high < 0 || low < 0) throw CompileError(here(), "two hex digits expected in octet literal");
      token.octet.push_back(static_cast<std::uint8_t>(high * 16 + low));
      advance();
      advance();
      if (peek() == ',') advance();
    }
  }

  std::string_view source_;
  std::size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace

// Each call scans with a fresh Scanner, so no state carries over between texts. A CompileError
// reaches the caller with its line and column.
std::vector<Token> tokenize(std::string_view source) { return Scanner(source).run(); }

namespace {

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about `"'" + std::string(...)`.
std::string quoted(std::string_view spelling) {
  std::string text = "'";
  text += spelling;
  text += '\'';
  return text;
}

}  // namespace

// Gives text for error messages. Literal kinds get a general word, keywords and punctuation their
// quoted spelling, and any other kind the word "token". The keyword kinds Real_ and String_ give
// "'real'" and "'string'", while the literal kinds give "number" and "string".
std::string describe(TokenKind kind) {
  switch (kind) {
    case TokenKind::End: return "end of script";
    case TokenKind::Identifier: return "name";
    case TokenKind::Integer:
    case TokenKind::Real: return "number";
    case TokenKind::String: return "string";
    case TokenKind::Octet: return "octet literal";
    default: break;
  }
  for (const auto& [spelling, keyword] : keywords()) {
    if (keyword == kind) return quoted(spelling);
  }
  for (const Punctuation& p : kPunctuation) {
    if (p.kind == kind) return quoted(p.spelling);
  }
  return "token";
}

}  // namespace host::script
