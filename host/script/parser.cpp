// Recursive-descent parser with TJS2's operator precedence. It binds every name while it
// reads, clox style: locals get slots, names of enclosing functions become upvalues, and
// anything else is looked up as a member of `this` (then the global object) at run time.
#include "host/script/parser.h"

#include <algorithm>
#include <utility>

#include "host/script/compile_error.h"
#include "host/script/lexer.h"

namespace host::script {
namespace {

// Deeper nesting than this is refused rather than risking the parser's (and later the
// evaluator's) stack.
constexpr int kMaxNesting = 600;
// Caps how many operators one loop in logicalOr, logicalAnd, binary or postfix may take in a row.
// Those loops build left-leaning trees by iterating rather than recursing, so NestingGuard never
// counts their depth; this cap bounds it instead. The 10001st operator of one chain fails.
constexpr int kMaxOperatorChain = 10000;

// Token text is UTF-8, while names in the tree are UTF-16; host::fromUtf8 does the conversion.
std::u16string toName(const std::string& utf8) { return host::fromUtf8(utf8); }

// One function being parsed: its block scopes, innermost last.
struct FunctionScope {
  // The FunctionInfo being filled in. It is not owned here; its shared_ptr is held by whoever
  // started the function.
  FunctionInfo* info = nullptr;
  // Null only for the script's own scope, which is where upvalue resolution stops.
  FunctionScope* enclosing = nullptr;
  // Each inner vector holds the locals declared in one block, in declaration order. Every scope
  // starts with one empty block, so addLocal always has a back() to push into.
  std::vector<std::vector<LocalVariable*>> blocks;
  // `var`s of the outermost block are members of `this` (script body, class body).
  bool varsAreMembers = false;
};

// Reads the whole token vector front to back. scope_ points at the FunctionScope of the innermost
// function being parsed, which lives on the C++ stack of the frame parsing it. loops_ and
// breakable_ decide whether break and continue are legal.
class Parser {
 public:
  // The source is tokenized completely up front, so a malformed literal anywhere throws from the
  // constructor, before any parsing starts.
  Parser(std::string_view source, std::shared_ptr<const std::string> fileName)
      : tokens_(tokenize(source)), fileName_(std::move(fileName)) {}

  // Parses the script as an unnamed function. Its scope has varsAreMembers set, so top-level
  // `var`s become members of `this` rather than local slots.
  std::shared_ptr<FunctionInfo> parseScript() {
    auto script = newFunction(u"", current().position);
    // {{}} gives the scope its single outermost block, and the last field sets varsAreMembers.
    FunctionScope scope{script.get(), nullptr, {{}}, true};
    scope_ = &scope;
    while (!check(TokenKind::End)) script->body.push_back(statement());
    // Top-level function statements are moved ahead of the other statements, as happens in every
    // block and function body.
    hoistFunctions(script->body);
    // scope_ pointed at the local `scope`, which is about to go out of scope.
    scope_ = nullptr;
    return script;
  }

 private:
  // ---- token stream ----------------------------------------------------------------------------

  const Token& current() const { return tokens_[at_]; }
  // Lookahead is clamped to the last token. Because tokenize ends the vector with End, peeking
  // past the end yields End rather than reading out of range.
  const Token& peekToken(std::size_t ahead = 1) const { return tokens_[std::min(at_ + ahead, tokens_.size() - 1)]; }
  bool check(TokenKind kind) const { return current().kind == kind; }
  // Never steps past End, so current() stays valid however many times a caller advances at the end
  // of the text.
  const Token& advance() {
    const Token& token = tokens_[at_];
    if (token.kind != TokenKind::End) ++at_;
    return token;
  }
  // Consumes the token only when it has the wanted kind, and reports whether it did.
  bool match(TokenKind kind) {
    if (!check(kind)) return false;
    advance();
    return true;
  }
  // On a mismatch the message reads as describe(kind) + " expected " + where + ", found …", and it
  // points at the offending token. On success the consumed token is returned, so callers can take
  // its position.
  const Token& expect(TokenKind kind, const char* where) {
    if (!check(kind)) fail(current().position, describe(kind) + " expected " + where + ", found " + found());
    return advance();
  }
  // String tokens keep no text, so they are reported generically rather than printed.
  std::string found() const {
    const Token& token = current();
    if (token.kind == TokenKind::End) return "end of script";
    if (token.kind == TokenKind::String) return "a string";
    return "'" + token.text + "'";
  }
  [[noreturn]] void fail(SourcePosition where, const std::string& message) const { throw CompileError(where, message); }
  // "EXPECTATION, found WHAT". Built by appending: GCC 12 warns falsely (-Wrestrict) about a
  // string literal + a temporary std::string.
  [[noreturn]] void failFound(SourcePosition where, const char* expectation) const {
    std::string message = expectation;
    message += ", found ";
    message += found();
    fail(where, message);
  }

  // A statement ends with ';', or with the end of the text (so "a + b" evaluates as is).
  void endStatement(const char* after) {
    // At End the ';' is optional, but anywhere else a missing ';' is an error.
    if (!check(TokenKind::End)) expect(TokenKind::Semicolon, after);
  }

  // getter, setter and property names are ordinary names outside their places.
  std::u16string expectName(const char* where) { return toName(expect(TokenKind::Identifier, where).text); }

  // Any word after ".", keywords included (a.delete, o.class are members).
  std::u16string memberName() {
    // The reference stays valid after advance(), because tokens_ is never resized while parsing.
    const Token& token = current();
    // Names and keywords are the tokens whose text starts like a word (literals keep no text,
    // numbers start with a digit).
    if (!token.text.empty() && isWordStart(token.text[0])) {
      advance();
      return toName(token.text);
    }
    // failFound always throws, so control never leaves the function without a return value.
    failFound(token.position, "member name expected after '.'");
  }
  // Bytes from 0x80 up count as word starts, so UTF-8 names that begin with a non-ASCII character
  // pass.
  static bool isWordStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
  }

  // An RAII depth counter, taken by statement, assignment, unary, primary and each class member.
  // Since every recursive path goes through one of these, nesting_ bounds the recursion depth.
  struct NestingGuard {
    explicit NestingGuard(Parser& p) : parser(p) {
      if (++parser.nesting_ > kMaxNesting) parser.fail(parser.current().position, "script nested too deeply");
    }
    ~NestingGuard() { --parser.nesting_; }
    Parser& parser;
  };

  // ---- scopes ----------------------------------------------------------------------------------

  std::shared_ptr<FunctionInfo> newFunction(std::u16string name, SourcePosition where) {
    // Every FunctionInfo shares the parser's fileName_ pointer rather than holding a copy of the
    // name.
    auto info = std::make_shared<FunctionInfo>();
    info->name = std::move(name);
    info->fileName = fileName_;
    info->position = where;
    return info;
  }

  // beginBlock and endBlock must pair. endBlock hands back the block's locals so the caller can
  // attach them to the statement that owns the block.
  void beginBlock() { scope_->blocks.emplace_back(); }
  std::vector<LocalVariable*> endBlock() {
    std::vector<LocalVariable*> declared = std::move(scope_->blocks.back());
    scope_->blocks.pop_back();
    return declared;
  }

  // Null when the name is a member of `this` instead of a local.
  LocalVariable* declare(const std::u16string& name) {
    // The outermost block of a script body or class initializer makes `var`s into members.
    // Example: at script top level `var a;` returns null, but inside `{ var b; }` there are two
    // blocks, so b gets a slot.
    if (scope_->varsAreMembers && scope_->blocks.size() == 1) return nullptr;
    // Only the innermost block is searched, so the same name in an inner block makes a new local
    // that shadows the outer one.
    for (LocalVariable* existing : scope_->blocks.back()) {
      if (existing->name == name) return existing;  // `var x` twice in one block is one variable
    }
    return addLocal(*scope_, name);
  }

  // The slot is the count of locals in the whole function, so slots are never reused when a block
  // closes. Example: parameter p gets slot 0, then `{var a}` gets slot 1 and a later `{var b}`
  // gets slot 2.
  static LocalVariable* addLocal(FunctionScope& scope, const std::u16string& name) {
    auto local = std::make_unique<LocalVariable>();
    local->name = name;
    local->slot = static_cast<int>(scope.info->locals.size());
    LocalVariable* raw = local.get();
    scope.info->locals.push_back(std::move(local));
    // The LocalVariable is owned by info->locals, while the block vector keeps only a raw pointer
    // to it.
    scope.blocks.back().push_back(raw);
    return raw;
  }

  // Searches the innermost block first, and within a block the newest declaration first, so an
  // inner declaration shadows an outer one.
  static LocalVariable* findLocal(const FunctionScope& scope, const std::u16string& name) {
    for (auto block = scope.blocks.rbegin(); block != scope.blocks.rend(); ++block) {
      for (auto local = block->rbegin(); local != block->rend(); ++local) {
        if ((*local)->name == name) return *local;
      }
    }
    return nullptr;
  }

  // clox's upvalue resolution: the enclosing function's local, or its own upvalue, passed down.
  // Read from a nested function, an enclosing function's own name is that function itself (as
  // for a direct call of itself by name, below): capturing the variable holding it would make
  // the function hold its own cell, a reference cycle.
  static int resolveUpvalue(FunctionScope& scope, const std::u16string& name, bool forWrite) {
    // At the script level there is nothing left to capture from, and -1 leaves the name to
    // resolve() as unbound.
    if (!scope.enclosing) return -1;
    if (LocalVariable* local = findLocal(*scope.enclosing, name)) {
      // The local is marked as captured, and its function is flagged, so that both can be told
      // apart from plain locals.
      local->captured = true;
      scope.enclosing->info->hasCapturedLocals = true;
      return addUpvalue(*scope.info, UpvalueSource{local, -1, false});
    }
    // Only reads take this path, so an assignment to an enclosing function's name captures the
    // real variable instead.
    if (!forWrite && isCalledBy(*scope.enclosing->info, name))
      return addUpvalue(*scope.info, UpvalueSource{nullptr, -1, true});
    // The name is resolved in the enclosing function first, and each intermediate function gets
    // its own upvalue. Example: for x local to f and read in h inside g inside f, g gets upvalue 0
    // {x, -1}, and h then gets {nullptr, 0}.
    const int outer = resolveUpvalue(*scope.enclosing, name, forWrite);
    if (outer < 0) return -1;
    return addUpvalue(*scope.info, UpvalueSource{nullptr, outer, false});
  }

  // Whether `name` is the function's own name, by which its body reaches the running function.
  static bool isCalledBy(const FunctionInfo& function, const std::u16string& name) {
    // Methods are excluded because their names are class members reached through `this`, and
    // anonymous functions have no name to match.
    return !function.isMethod && !function.name.empty() && function.name == name;
  }

  // Whether upvalue `index` of `scope` is, directly or passed down, an enclosing function itself.
  static bool upvalueIsCallee(const FunctionScope& scope, int index) {
    // Walks through enclosing scopes by way of enclosingUpvalue. resolveUpvalue creates such an
    // entry only when scope.enclosing exists, so the recursion always has a scope to step into.
    const UpvalueSource& source = scope.info->upvalues[static_cast<std::size_t>(index)];
    if (source.enclosingCallee) return true;
    return source.enclosingUpvalue >= 0 && upvalueIsCallee(*scope.enclosing, source.enclosingUpvalue);
  }

  // Deduplicates, so that reading the same outer variable many times uses one upvalue index. The
  // search is linear over the function's upvalues.
  static int addUpvalue(FunctionInfo& function, UpvalueSource source) {
    for (std::size_t i = 0; i < function.upvalues.size(); ++i) {
      const UpvalueSource& existing = function.upvalues[i];
      // Two entries are the same upvalue only when all three source fields agree.
      if (existing.enclosingLocal == source.enclosingLocal && existing.enclosingUpvalue == source.enclosingUpvalue &&
          existing.enclosingCallee == source.enclosingCallee) {
        return static_cast<int>(i);
      }
    }
    function.upvalues.push_back(source);
    return static_cast<int>(function.upvalues.size() - 1);
  }

  // Tries a local of the current function first, then the function's own name (for reads only),
  // then an upvalue. If none of these matches, the default-constructed Binding is returned
  // unchanged.
  Binding resolve(const std::u16string& name, bool forWrite) {
    Binding binding;
    // Because locals are checked first, a local with the same name as the function shadows the
    // self-reference.
    if (LocalVariable* local = findLocal(*scope_, name)) {
      binding.kind = BindingKind::Local;
      binding.local = local;
    } else if (!forWrite && isCalledBy(*scope_->info, name)) {
      // A function calling itself by name must not capture the variable that holds it: that
      // would be a reference cycle between the closure and its cell.
      binding.kind = BindingKind::Callee;
    } else if (const int upvalue = resolveUpvalue(*scope_, name, forWrite); upvalue >= 0) {
      binding.kind = BindingKind::Upvalue;
      binding.upvalue = upvalue;
    }
    return binding;
  }

  // Function declarations are usable before the statement that declares them, within their block.
  static void hoistFunctions(StatementList& statements) {
    // stable_partition moves every function statement to the front, keeping their order, and keeps
    // the order of the rest. Example: [a(); function a{}; b;] becomes [function a{}; a(); b;].
    std::stable_partition(statements.begin(), statements.end(),
                          [](const StatementPtr& s) { return s->kind == StatementKind::Function; });
  }

  // ---- statements ------------------------------------------------------------------------------

  StatementPtr statement() {
    // Every statement counts toward kMaxNesting, so deeply nested blocks and if-chains are
    // refused.
    NestingGuard guard(*this);
    const SourcePosition where = current().position;
    switch (current().kind) {
      // A lone ';' becomes an empty block, so later code needs no separate kind for the empty
      // statement.
      case TokenKind::Semicolon: advance(); return std::make_unique<BlockStatement>(where);
      case TokenKind::LeftBrace: return block();
      case TokenKind::Var:
      case TokenKind::Const: {
        auto declaration = variableStatement();
        endStatement("after a variable declaration");
        return declaration;
      }
      case TokenKind::Function: return functionStatement();
      case TokenKind::Class: return classStatement();
      case TokenKind::If: return ifStatement();
      case TokenKind::While: return whileStatement();
      case TokenKind::Do: return doWhileStatement();
      case TokenKind::For: return forStatement();
      case TokenKind::Switch: return switchStatement();
      case TokenKind::Try: return tryStatement();
      case TokenKind::Break:
      case TokenKind::Continue: {
        // The keyword is consumed here, and its kind tells break from continue.
        const bool isBreak = advance().kind == TokenKind::Break;
        // break needs an enclosing loop or switch, while continue needs a loop; both counters
        // restart at 0 in each function.
        if (isBreak ? breakable_ == 0 : loops_ == 0) {
          fail(where, isBreak ? "'break' outside a loop or switch" : "'continue' outside a loop");
        }
        endStatement(isBreak ? "after 'break'" : "after 'continue'");
        return std::make_unique<JumpStatement>(isBreak ? StatementKind::Break : StatementKind::Continue, where);
      }
      case TokenKind::Return: {
        advance();
        // A ';' right after `return` means no value, and a null value is stored.
        ExpressionPtr value = check(TokenKind::Semicolon) ? nullptr : expression();
        endStatement("after 'return'");
        return std::make_unique<ValueStatement>(StatementKind::Return, where, std::move(value));
      }
      case TokenKind::Throw: {
        advance();
        ExpressionPtr value = expression();
        endStatement("after 'throw'");
        return std::make_unique<ValueStatement>(StatementKind::Throw, where, std::move(value));
      }
      // fail throws, so the default case is never reached by falling through.
      case TokenKind::Property: fail(where, "'property' is only allowed in a class");
      default: {
        ExpressionPtr value = expression();
        endStatement("after an expression");
        return std::make_unique<ExpressionStatement>(where, std::move(value));
      }
    }
  }

  std::unique_ptr<BlockStatement> block() {
    // The block's position is that of its '{', which is also where a missing '}' is reported.
    auto result = std::make_unique<BlockStatement>(expect(TokenKind::LeftBrace, "to open a block").position);
    beginBlock();
    while (!check(TokenKind::RightBrace)) {
      if (check(TokenKind::End)) fail(result->position, "'}' missing for this block");
      result->statements.push_back(statement());
    }
    // Consumes the '}' that ended the loop.
    advance();
    // Function statements are hoisted within this block only, not out of it.
    hoistFunctions(result->statements);
    // Gives the block its locals in declaration order.
    result->declared = endBlock();
    return result;
  }

  // A statement that opens its own scope (for, switch) wrapped in a block holding it.
  static StatementPtr scoped(StatementPtr inner, std::vector<LocalVariable*> declared) {
    // With no locals, no wrapper is built and the statement is returned as it is.
    if (declared.empty()) return inner;
    auto wrapper = std::make_unique<BlockStatement>(inner->position);
    wrapper->declared = std::move(declared);
    wrapper->statements.push_back(std::move(inner));
    return wrapper;
  }

  std::unique_ptr<VariableStatement> variableStatement() {
    // `var` and `const` both arrive here and build the same VariableStatement; the keyword's
    // position becomes the statement's position.
    auto result = std::make_unique<VariableStatement>(advance().position);
    do {
      VariableDeclaration declaration;
      declaration.position = current().position;
      declaration.name = expectName("after 'var'");
      // Uses assignment() rather than expression(), so a comma ends this initializer and starts
      // the next declaration.
      if (match(TokenKind::Assign)) declaration.initializer = assignment();
      // Declared after its initializer: `var x = x + 1` reads the outer x.
      declaration.local = declare(declaration.name);
      result->declarations.push_back(std::move(declaration));
    } while (match(TokenKind::Comma));
    return result;
  }

  StatementPtr functionStatement() {
    const SourcePosition where = advance().position;
    std::u16string name = expectName("after 'function'");
    // The function pointer is filled in below, once the name has been declared.
    auto result = std::make_unique<FunctionStatement>(where, nullptr);
    // Declared first, so the body and later statements see it.
    result->local = declare(name);
    // isMethod is false, so the body can reach this function by its own name through the Callee
    // binding.
    result->function = functionRest(std::move(name), where, false);
    return result;
  }

  // Parameters and body; the caller has read `function` and the name.
  std::shared_ptr<FunctionInfo> functionRest(std::u16string name, SourcePosition where, bool isMethod) {
    // Sets up a fresh scope for the function, whose enclosing scope is the one being parsed. The
    // caller's scope_, loops_ and breakable_ are restored at the end.
    auto info = newFunction(std::move(name), where);
    info->isMethod = isMethod;
    // varsAreMembers is false, so parameters and every `var` in a function body are local slots.
    FunctionScope scope{info.get(), scope_, {{}}, false};
    scope_ = &scope;
    // Loop and switch counts restart at zero, so a break or continue in the nested body cannot aim
    // at a loop outside the function.
    const int savedLoops = std::exchange(loops_, 0);
    const int savedBreakable = std::exchange(breakable_, 0);
    // The parameter list is optional, so `function f { … }` declares a function with no
    // parameters.
    if (match(TokenKind::LeftParen)) {
      while (!check(TokenKind::RightParen)) {
        Parameter parameter;
        // Parameters go straight to addLocal, skipping declare's duplicate check, so a repeated
        // parameter name gets a second slot.
        parameter.local = addLocal(scope, expectName("for a parameter"));
        // A '*' after a name marks it as the rest parameter; the loop then stops, so ')' must come
        // next.
        if (match(TokenKind::Star)) {
          parameter.rest = true;
        } else if (match(TokenKind::Assign)) {
          // A default value is parsed inside the new scope, so it can read the parameters declared
          // before it.
          parameter.defaultValue = assignment();
        }
        info->parameters.push_back(std::move(parameter));
        // Stops after a rest parameter, or when no ',' follows. `(a,)` is therefore accepted.
        if (info->parameters.back().rest || !match(TokenKind::Comma)) break;
      }
      expect(TokenKind::RightParen, "after the parameters");
    }
    const Token& open = expect(TokenKind::LeftBrace, "to open the function body");
    while (!check(TokenKind::RightBrace)) {
      // A missing '}' is reported at the body's opening brace.
      if (check(TokenKind::End)) fail(open.position, "'}' missing for this function body");
      info->body.push_back(statement());
    }
    // Consumes the closing '}'.
    advance();
    hoistFunctions(info->body);
    loops_ = savedLoops;
    breakable_ = savedBreakable;
    // Restores the caller's scope, since the local `scope` dies when this frame returns.
    scope_ = scope.enclosing;
    return info;
  }

  StatementPtr classStatement() {
    // The class keyword is consumed, and its position becomes the statement's position.
    auto result = std::make_unique<ClassStatement>(advance().position);
    result->name = expectName("after 'class'");
    // The superclass is parsed before the class name is declared, so `class A extends A` reads an
    // outer A.
    if (match(TokenKind::Extends)) result->superclass = assignment();
    result->local = declare(result->name);
    // Holds the class body's `var` declarations, named after the class.
    result->memberInitializer = newFunction(result->name, result->position);
    // As a method, the initializer may use `super`, and its name never becomes a Callee binding.
    result->memberInitializer->isMethod = true;
    // The enclosing scope is the one around the class, and varsAreMembers is set. This scope is
    // made current only while a `var` declaration is parsed.
    FunctionScope initializerScope{result->memberInitializer.get(), scope_, {{}}, true};

    const SourcePosition open = expect(TokenKind::LeftBrace, "to open the class body").position;
    // The loop ends by consuming the class body's '}'.
    while (!match(TokenKind::RightBrace)) {
      NestingGuard guard(*this);
      const SourcePosition where = current().position;
      switch (current().kind) {
        // fail throws, so there is no fall-through into the ';' case.
        case TokenKind::End: fail(open, "'}' missing for this class body");
        case TokenKind::Semicolon: advance(); break;
        case TokenKind::Var:
        case TokenKind::Const: {
          // The class body's `var`s run with each new instance as `this`.
          FunctionScope* outer = std::exchange(scope_, &initializerScope);
          // With initializerScope current and only one block in it, declare returns null, so each
          // of these names becomes a member of the instance.
          auto declaration = variableStatement();
          // Restores the scope even for the following ';' check, so expressions parsed after this
          // see the surrounding scope.
          scope_ = outer;
          endStatement("after a variable declaration");
          result->memberInitializer->body.push_back(std::move(declaration));
          break;
        }
        case TokenKind::Function: {
          advance();
          std::u16string name = expectName("after 'function'");
          // A method's name is never declared as a local. Its scope encloses on the class's
          // surrounding scope, not on the initializer.
          result->methods.push_back(functionRest(std::move(name), where, true));
          break;
        }
        // propertyDefinition consumes the `property` keyword itself.
        case TokenKind::Property: result->properties.push_back(propertyDefinition()); break;
        default: failFound(where, "'var', 'function' or 'property' expected in a class body");
      }
    }
    return result;
  }

  // Parses `property name { getter … setter … }`. Each accessor is parsed as a method named after
  // the property, and it may appear in either order.
  PropertyDefinition propertyDefinition() {
    advance();
    PropertyDefinition property;
    property.name = expectName("after 'property'");
    const SourcePosition open = expect(TokenKind::LeftBrace, "to open the property body").position;
    while (!match(TokenKind::RightBrace)) {
      const Token& accessor = current();
      // getter and setter are plain identifiers recognized only here, which is why they stay
      // usable as names elsewhere.
      const bool isGetter = accessor.kind == TokenKind::Identifier && accessor.text == "getter";
      const bool isSetter = accessor.kind == TokenKind::Identifier && accessor.text == "setter";
      if (check(TokenKind::End)) fail(open, "'}' missing for this property body");
      // A missing '}' has already been reported at the brace above, so this check handles any
      // other stray token.
      if (!isGetter && !isSetter) failFound(accessor.position, "'getter' or 'setter' expected");
      // Consumes the accessor word, so functionRest then sees the optional parameter list and the
      // body.
      const SourcePosition where = advance().position;
      auto function = functionRest(property.name, where, true);
      // The parameter counts are checked only after the whole accessor has been parsed, and an
      // error points at the accessor word.
      if (isGetter && !function->parameters.empty()) fail(where, "a getter takes no parameters");
      if (isSetter && function->parameters.size() != 1) fail(where, "a setter takes exactly one parameter");
      (isGetter ? property.getter : property.setter) = std::move(function);
    }
    return property;
  }

  // The condition uses expression(), so a comma expression is allowed inside the parentheses.
  ExpressionPtr parenthesizedCondition(const char* after) {
    expect(TokenKind::LeftParen, after);
    ExpressionPtr condition = expression();
    expect(TokenKind::RightParen, "after the condition");
    return condition;
  }

  StatementPtr ifStatement() {
    auto result = std::make_unique<IfStatement>(advance().position);
    result->condition = parenthesizedCondition("after 'if'");
    // The branch is a full statement, so a following `else` is taken by the nearest unmatched if.
    result->thenBranch = statement();
    if (match(TokenKind::Else)) result->elseBranch = statement();
    return result;
  }

  // Both counters rise: a loop accepts break as well as continue.
  StatementPtr loopBody() {
    ++loops_;
    ++breakable_;
    StatementPtr body = statement();
    --loops_;
    --breakable_;
    return body;
  }

  StatementPtr whileStatement() {
    // while, do-while and for share LoopStatement and differ only in kind and in which fields are
    // set.
    auto result = std::make_unique<LoopStatement>(StatementKind::While, advance().position);
    result->condition = parenthesizedCondition("after 'while'");
    result->body = loopBody();
    return result;
  }

  StatementPtr doWhileStatement() {
    auto result = std::make_unique<LoopStatement>(StatementKind::DoWhile, advance().position);
    result->body = loopBody();
    expect(TokenKind::While, "after the body of 'do'");
    result->condition = parenthesizedCondition("after 'while'");
    // The ';' after `while (…)` is required unless the text ends there.
    endStatement("after 'do ... while (...)'");
    return result;
  }

  StatementPtr forStatement() {
    auto result = std::make_unique<LoopStatement>(StatementKind::For, advance().position);
    expect(TokenKind::LeftParen, "after 'for'");
    // The loop gets a block of its own before its initializer. Example: at script top level, `for
    // (var i = 0; …)` makes i a local slot rather than a member, because blocks.size() is now 2.
    beginBlock();
    if (check(TokenKind::Var) || check(TokenKind::Const)) {
      // Uses no endStatement, because the ';' below is always required.
      result->initializer = variableStatement();
    } else if (!check(TokenKind::Semicolon)) {
      // A plain expression initializer is wrapped as a statement positioned at its first token.
      result->initializer = std::make_unique<ExpressionStatement>(current().position, expression());
    }
    expect(TokenKind::Semicolon, "after the loop's initializer");
    // Condition and step are optional, so `for (;;)` leaves both null.
    if (!check(TokenKind::Semicolon)) result->condition = expression();
    expect(TokenKind::Semicolon, "after the loop's condition");
    if (!check(TokenKind::RightParen)) result->step = expression();
    expect(TokenKind::RightParen, "after the loop's step");
    result->body = loopBody();
    // The block is closed only after the body, so the body sees the initializer's locals. The loop
    // is wrapped only when it declared some.
    return scoped(std::move(result), endBlock());
  }

  StatementPtr switchStatement() {
    auto result = std::make_unique<SwitchStatement>(advance().position);
    result->subject = parenthesizedCondition("after 'switch'");
    const SourcePosition open = expect(TokenKind::LeftBrace, "to open the switch body").position;
    // All cases share one block, so a `var` in one case is visible in the cases after it.
    beginBlock();
    // Only breakable_ rises, so `continue` inside a switch is legal only when a loop encloses it.
    ++breakable_;
    bool sawDefault = false;
    while (!match(TokenKind::RightBrace)) {
      SwitchCase switchCase;
      // A case label takes a full expression, comma operator included.
      if (match(TokenKind::Case)) {
        switchCase.match = expression();
      } else if (check(TokenKind::Default)) {
        // The error points at the second `default`.
        if (sawDefault) fail(current().position, "a switch has one 'default' at most");
        sawDefault = true;
        advance();
      } else {
        // At the end of the text the error points at the switch's '{'.
        failFound(check(TokenKind::End) ? open : current().position, "'case' or 'default' expected");
      }
      expect(TokenKind::Colon, "after the case label");
      // A case's statements run until the next label or the closing '}'. An empty run leaves the
      // case with no statements, which lets labels be stacked.
      while (!check(TokenKind::Case) && !check(TokenKind::Default) && !check(TokenKind::RightBrace)) {
        if (check(TokenKind::End)) fail(open, "'}' missing for this switch body");
        switchCase.statements.push_back(statement());
      }
      result->cases.push_back(std::move(switchCase));
    }
    --breakable_;
    // Wrapped only when some case declared a local.
    return scoped(std::move(result), endBlock());
  }

  StatementPtr tryStatement() {
    auto result = std::make_unique<TryStatement>(advance().position);
    // The try body must be a braced block.
    result->body = block();
    // `catch` is required after the try block.
    const SourcePosition catchAt = expect(TokenKind::Catch, "after the 'try' block").position;
    // An outer block holds the caught name, so it is scoped to the handler but declared before the
    // handler's own block opens.
    beginBlock();
    if (match(TokenKind::LeftParen)) {
      // Both `catch ()` and `catch` with no parentheses leave caught null.
      if (!check(TokenKind::RightParen)) result->caught = addLocal(*scope_, expectName("in 'catch (...)'"));
      expect(TokenKind::RightParen, "after the caught name");
    }
    // block() opens a second block inside the one holding the caught name.
    auto handler = block();
    // The handler is positioned at `catch` rather than at its '{'.
    handler->position = catchAt;
    std::vector<LocalVariable*> declared = endBlock();
    // The caught name goes in front of the handler's own locals, so the handler's declared list
    // holds every local of the catch clause.
    handler->declared.insert(handler->declared.begin(), declared.begin(), declared.end());
    result->handler = std::move(handler);
    return result;
  }

  // ---- expressions, lowest precedence first ----------------------------------------------------

  ExpressionPtr expression() {
    ExpressionPtr left = assignment();
    while (check(TokenKind::Comma)) {
      const SourcePosition where = advance().position;
      // Left-associative: `a, b, c` becomes Comma(Comma(a, b), c).
      left = std::make_unique<PairExpression>(ExpressionKind::Comma, where, std::move(left), assignment());
    }
    return left;
  }

  // Only names, `.` members and `[]` indexes can be stored into.
  static bool isAssignable(const Expression& target) {
    return target.kind == ExpressionKind::Name || target.kind == ExpressionKind::Member ||
           target.kind == ExpressionKind::Index;
  }

  // A name written to is bound again without the callee shortcuts (they only read).
  ExpressionPtr asTarget(ExpressionPtr target, SourcePosition where, const char* what) {
    // Example message: "cannot assign to this expression".
    if (!isAssignable(*target)) fail(where, std::string("cannot ") + what + " this expression");
    // A name read as the function itself (Callee, or an upvalue chain ending in one) is resolved
    // again with forWrite true. It then binds to the real variable: a local, an upvalue, or the
    // unbound default.
    if (target->kind == ExpressionKind::Name) {
      auto& name = static_cast<NameExpression&>(*target);
      if (name.binding.kind == BindingKind::Callee ||
          (name.binding.kind == BindingKind::Upvalue && upvalueIsCallee(*scope_, name.binding.upvalue)))
        name.binding = resolve(name.name, true);
    }
    return target;
  }

  ExpressionPtr assignment() {
    // The target is parsed as a conditional first, and it is only known to be a target once an
    // assignment operator follows.
    NestingGuard guard(*this);
    ExpressionPtr target = conditional();
    const TokenKind kind = current().kind;
    struct CompoundAssignment {
      TokenKind token;
      CompoundOperator compound;
      BinaryOperator op;
    };
    // Plain '=' carries CompoundOperator::None. &&= and ||= are marked by LogicalAnd and LogicalOr
    // rather than by a BinaryOperator.
    static constexpr CompoundAssignment kAssignments[] = {
        {TokenKind::Assign, CompoundOperator::None, BinaryOperator::Add},
        {TokenKind::PlusAssign, CompoundOperator::Binary, BinaryOperator::Add},
        {TokenKind::MinusAssign, CompoundOperator::Binary, BinaryOperator::Subtract},
        {TokenKind::StarAssign, CompoundOperator::Binary, BinaryOperator::Multiply},
        {TokenKind::SlashAssign, CompoundOperator::Binary, BinaryOperator::Divide},
        {TokenKind::PercentAssign, CompoundOperator::Binary, BinaryOperator::Modulo},
        {TokenKind::BackslashAssign, CompoundOperator::Binary, BinaryOperator::IntegerDivide},
        {TokenKind::AmpersandAssign, CompoundOperator::Binary, BinaryOperator::BitAnd},
        {TokenKind::PipeAssign, CompoundOperator::Binary, BinaryOperator::BitOr},
        {TokenKind::CaretAssign, CompoundOperator::Binary, BinaryOperator::BitXor},
        {TokenKind::ShiftLeftAssign, CompoundOperator::Binary, BinaryOperator::ShiftLeft},
        {TokenKind::ShiftRightAssign, CompoundOperator::Binary, BinaryOperator::ShiftRight},
        {TokenKind::ShiftRightUnsignedAssign, CompoundOperator::Binary, BinaryOperator::ShiftRightUnsigned},
        {TokenKind::AndAndAssign, CompoundOperator::LogicalAnd, BinaryOperator::Add},
        {TokenKind::OrOrAssign, CompoundOperator::LogicalOr, BinaryOperator::Add},
    };
    // Scans the table for the current token, and at most one entry matches. If none does, the
    // conditional is returned unchanged.
    for (const CompoundAssignment& candidate : kAssignments) {
      if (candidate.token != kind) continue;
      const SourcePosition where = advance().position;
      target = asTarget(std::move(target), where, "assign to");
      // The right side is parsed by recursing into assignment(), so assignment is
      // right-associative. Example: `a += b = 2` becomes Assign(Binary Add, a, Assign(None, b,
      // 2)).
      auto result = std::make_unique<AssignExpression>(where, std::move(target), assignment());
      result->compound = candidate.compound;
      result->op = candidate.op;
      return result;
    }
    return target;
  }

  ExpressionPtr conditional() {
    ExpressionPtr condition = logicalOr();
    // Without a '?' the logical-or result is returned as it is.
    if (!check(TokenKind::Question)) return condition;
    const SourcePosition where = advance().position;
    // Both branches are parsed with assignment(), so `a ? b : c ? d : e` nests to the right.
    ExpressionPtr whenTrue = assignment();
    expect(TokenKind::Colon, "in '? :'");
    ExpressionPtr whenFalse = assignment();
    return std::make_unique<ConditionalExpression>(where, std::move(condition), std::move(whenTrue),
                                                   std::move(whenFalse));
  }

  ExpressionPtr logicalOr() {
    ExpressionPtr left = logicalAnd();
    // chain counts the '||' taken so far and is checked by checkChain.
    for (int chain = 0; check(TokenKind::OrOr); ++chain) {
      const SourcePosition where = advance().position;
      checkChain(chain, where);
      // false marks ||, while logicalAnd passes true for &&.
      left = std::make_unique<LogicalExpression>(where, false, std::move(left), logicalAnd());
    }
    return left;
  }

  ExpressionPtr logicalAnd() {
    // binary(0) starts at the lowest binary level, '|'.
    ExpressionPtr left = binary(0);
    for (int chain = 0; check(TokenKind::AndAnd); ++chain) {
      const SourcePosition where = advance().position;
      checkChain(chain, where);
      left = std::make_unique<LogicalExpression>(where, true, std::move(left), binary(0));
    }
    return left;
  }

  // The count starts at 0 at the first operator, so the failure comes at operator number
  // kMaxOperatorChain + 1.
  void checkChain(int chain, SourcePosition where) const {
    if (chain >= kMaxOperatorChain) fail(where, "expression too long");
  }

  // The left-associative binary levels, from | down to * / % \.
  struct BinaryLevel {
    // The token kinds that share one precedence level, each paired with the operator it builds.
    std::vector<std::pair<TokenKind, BinaryOperator>> operators;
  };
  // Index 0 has the lowest precedence. The table is built once, on first use, as a function-local
  // static.
  static const std::vector<BinaryLevel>& binaryLevels() {
    static const std::vector<BinaryLevel> levels = {
        {{{TokenKind::Pipe, BinaryOperator::BitOr}}},
        {{{TokenKind::Caret, BinaryOperator::BitXor}}},
        {{{TokenKind::Ampersand, BinaryOperator::BitAnd}}},
        {{{TokenKind::Equal, BinaryOperator::Equal},
          {TokenKind::NotEqual, BinaryOperator::NotEqual},
          {TokenKind::StrictEqual, BinaryOperator::StrictEqual},
          {TokenKind::StrictNotEqual, BinaryOperator::StrictNotEqual}}},
        {{{TokenKind::Less, BinaryOperator::Less},
          {TokenKind::Greater, BinaryOperator::Greater},
          {TokenKind::LessEqual, BinaryOperator::LessEqual},
          {TokenKind::GreaterEqual, BinaryOperator::GreaterEqual}}},
        {{{TokenKind::ShiftLeft, BinaryOperator::ShiftLeft},
          {TokenKind::ShiftRight, BinaryOperator::ShiftRight},
          {TokenKind::ShiftRightUnsigned, BinaryOperator::ShiftRightUnsigned}}},
        {{{TokenKind::Plus, BinaryOperator::Add}, {TokenKind::Minus, BinaryOperator::Subtract}}},
        {{{TokenKind::Star, BinaryOperator::Multiply},
          {TokenKind::Slash, BinaryOperator::Divide},
          {TokenKind::Percent, BinaryOperator::Modulo},
          {TokenKind::Backslash, BinaryOperator::IntegerDivide}}},
    };
    return levels;
  }

  // Each level parses its operands one level higher, and past the last level it drops into
  // unary(). Example: for `1 + 2 * 3`, level 6 reads 1 from binary(7), sees '+', then binary(7)
  // parses 2 * 3, giving Add(1, Multiply(2, 3)).
  ExpressionPtr binary(std::size_t level) {
    if (level == binaryLevels().size()) return unary();
    ExpressionPtr left = binary(level + 1);
    for (int chain = 0;; ++chain) {
      const auto& operators = binaryLevels()[level].operators;
      // Looks for the current token among this level's operators only.
      const auto found = std::find_if(operators.begin(), operators.end(),
                                      [&](const auto& entry) { return entry.first == current().kind; });
      if (found == operators.end()) return left;
      const SourcePosition where = advance().position;
      checkChain(chain, where);
      // The right operand is parsed one level higher, which makes operators of the same level
      // left-associative: `a - b - c` becomes (a - b) - c.
      left = std::make_unique<BinaryExpression>(where, found->second, std::move(left), binary(level + 1));
    }
  }

  // The operand is parsed by unary(), so prefix operators stack, as in `- - x` or `!~x`.
  ExpressionPtr unaryOperand(UnaryOperator op, SourcePosition where) {
    return std::make_unique<UnaryExpression>(where, op, unary());
  }

  ExpressionPtr unary() {
    NestingGuard guard(*this);
    const SourcePosition where = current().position;
    switch (current().kind) {
      case TokenKind::Bang: advance(); return unaryOperand(UnaryOperator::Not, where);
      case TokenKind::Tilde: advance(); return unaryOperand(UnaryOperator::BitNot, where);
      case TokenKind::Minus: advance(); return unaryOperand(UnaryOperator::Negate, where);
      case TokenKind::Plus: advance(); return unaryOperand(UnaryOperator::Plus, where);
      // The conversion keywords also work as bare prefix operators, as in `int x`.
      case TokenKind::Int: advance(); return unaryOperand(UnaryOperator::ToInteger, where);
      case TokenKind::Real_: advance(); return unaryOperand(UnaryOperator::ToReal, where);
      case TokenKind::String_: advance(); return unaryOperand(UnaryOperator::ToString, where);
      case TokenKind::Invalidate: advance(); return unaryOperand(UnaryOperator::Invalidate, where);
      case TokenKind::Isvalid: advance(); return unaryOperand(UnaryOperator::IsValid, where);
      case TokenKind::PlusPlus:
      case TokenKind::MinusMinus: {
        // true as the third argument marks prefix ++ or --, while postfix passes false.
        const bool increment = advance().kind == TokenKind::PlusPlus;
        ExpressionPtr target = asTarget(unary(), where, increment ? "increment" : "decrement");
        return std::make_unique<UpdateExpression>(where, increment, true, std::move(target));
      }
      case TokenKind::Delete: {
        advance();
        ExpressionPtr target = asTarget(unary(), where, "delete");
        return std::make_unique<PlaceOperatorExpression>(ExpressionKind::Delete, where, std::move(target));
      }
      case TokenKind::Typeof:
        advance();
        return std::make_unique<PlaceOperatorExpression>(ExpressionKind::Typeof, where, unary());
      // A prefix '&' needs an assignable operand and builds a PropertyReference node.
      case TokenKind::Ampersand: {
        advance();
        ExpressionPtr target = asTarget(unary(), where, "take the property object of");
        return std::make_unique<PlaceOperatorExpression>(ExpressionKind::PropertyReference, where, std::move(target));
      }
      case TokenKind::LeftParen: {
        // (int)x, (real)x, (string)x
        const TokenKind cast = peekToken().kind;
        // Two tokens of lookahead are needed, because only `(int)`, `(real)` or `(string)`
        // followed by ')' is a cast. Anything else falls through and is parsed as a parenthesized
        // expression by primary().
        if ((cast == TokenKind::Int || cast == TokenKind::Real_ || cast == TokenKind::String_) &&
            peekToken(2).kind == TokenKind::RightParen) {
          // The three advances consume '(', the type word and ')'.
          advance();
          advance();
          advance();
          const UnaryOperator op = cast == TokenKind::Int     ? UnaryOperator::ToInteger
                                   : cast == TokenKind::Real_ ? UnaryOperator::ToReal
                                                              : UnaryOperator::ToString;
          return unaryOperand(op, where);
        }
        // break leaves the switch, so parsing continues below with incontextof().
        break;
      }
      default: break;
    }
    // instanceof is taken after the operand of the innermost prefix operator. Example: `!a
    // instanceof B` parses as !(a instanceof B), because the '!' case recurses into unary().
    ExpressionPtr operand = incontextof();
    if (check(TokenKind::Instanceof)) {
      const SourcePosition at = advance().position;
      // The right side is unary(), so a chain nests to the right: `a instanceof b instanceof c`
      // becomes a instanceof (b instanceof c).
      return std::make_unique<PairExpression>(ExpressionKind::Instanceof, at, std::move(operand), unary());
    }
    return operand;
  }

  ExpressionPtr incontextof() {
    // Both operands are full postfix chains, so calls and member accesses bind tighter than
    // incontextof.
    ExpressionPtr left = postfix(primary());
    while (check(TokenKind::Incontextof)) {
      const SourcePosition where = advance().position;
      left = std::make_unique<PairExpression>(ExpressionKind::Incontextof, where, std::move(left), postfix(primary()));
    }
    return left;
  }

  std::vector<ExpressionPtr> arguments() {
    std::vector<ExpressionPtr> result;
    while (!check(TokenKind::RightParen)) {
      // Each argument is an assignment(), so commas separate arguments rather than forming a comma
      // expression.
      result.push_back(assignment());
      // A ',' just before ')' is accepted, so `f(a,)` passes a single argument.
      if (!match(TokenKind::Comma)) break;
    }
    expect(TokenKind::RightParen, "after the arguments");
    return result;
  }

  // Member accesses only: what `new` applies to before its arguments.
  ExpressionPtr memberSuffixes(ExpressionPtr left) {
    for (;;) {
      const SourcePosition where = current().position;
      if (match(TokenKind::Dot)) {
        left = std::make_unique<MemberExpression>(where, std::move(left), memberName());
      } else if (match(TokenKind::LeftBracket)) {
        // An index may be a full expression, commas included.
        ExpressionPtr index = expression();
        expect(TokenKind::RightBracket, "after the index");
        left = std::make_unique<IndexExpression>(where, std::move(left), std::move(index));
      } else {
        return left;
      }
    }
  }

  ExpressionPtr postfix(ExpressionPtr left) {
    for (int chain = 0;; ++chain) {
      const SourcePosition where = current().position;
      // Each pass takes one call or update, or a whole run of member accesses, so chain limits the
      // number of suffix groups.
      checkChain(chain, where);
      if (check(TokenKind::Dot) || check(TokenKind::LeftBracket)) {
        // memberSuffixes consumes the whole run of '.' and '[]' before this loop continues.
        left = memberSuffixes(std::move(left));
      } else if (match(TokenKind::LeftParen)) {
        auto call = std::make_unique<CallExpression>(ExpressionKind::Call, where, std::move(left));
        call->arguments = arguments();
        left = std::move(call);
      } else if (check(TokenKind::PlusPlus) || check(TokenKind::MinusMinus)) {
        const bool increment = advance().kind == TokenKind::PlusPlus;
        // Postfix ++ and -- check the target the same way the prefix forms do, including rebinding
        // a name the function reads as itself.
        left = asTarget(std::move(left), where, increment ? "increment" : "decrement");
        left = std::make_unique<UpdateExpression>(where, increment, false, std::move(left));
      } else {
        return left;
      }
    }
  }

  ExpressionPtr constant(SourcePosition where, tTJSVariant value) {
    return std::make_unique<ConstantExpression>(where, std::move(value));
  }

  ExpressionPtr primary() {
    NestingGuard guard(*this);
    const Token& token = current();
    const SourcePosition where = token.position;
    switch (token.kind) {
      // The token's integer and real values are cast to the TJS value types.
      case TokenKind::Integer: advance(); return constant(where, tTJSVariant(static_cast<tTVInteger>(token.integer)));
      case TokenKind::Real: advance(); return constant(where, tTJSVariant(static_cast<tTVReal>(token.real)));
      case TokenKind::String: {
        std::u16string text;
        while (check(TokenKind::String)) text += advance().string;  // "a" "b" is "ab"
        // Adjacent string tokens are joined into one constant at the position of the first.
        return constant(where, tTJSVariant(tTJSString(text)));
      }
      case TokenKind::Octet: {
        advance();
        // An octet literal keeps its bytes as given, passed by pointer and length.
        return constant(where, tTJSVariant(token.octet.data(), static_cast<tjs_uint>(token.octet.size())));
      }
      case TokenKind::Void: advance(); return constant(where, tTJSVariant());
      // null is an object value holding a null dispatch pointer, distinct from void.
      case TokenKind::Null: advance(); return constant(where, tTJSVariant(static_cast<iTJSDispatch2*>(nullptr)));
      // true and false have no boolean type and are the integers 1 and 0.
      case TokenKind::True: advance(); return constant(where, tTJSVariant(static_cast<tTVInteger>(1)));
      case TokenKind::False: advance(); return constant(where, tTJSVariant(static_cast<tTVInteger>(0)));
      case TokenKind::This: advance(); return std::make_unique<SimpleExpression>(ExpressionKind::This, where);
      case TokenKind::Global: advance(); return std::make_unique<SimpleExpression>(ExpressionKind::Global, where);
      case TokenKind::Super: {
        advance();
        // Allowed in methods, property accessors and class initializers. A plain function literal
        // nested in a method is not a method, so `super` is refused there.
        if (!scope_->info->isMethod) fail(where, "'super' is only allowed in a method");
        expect(TokenKind::Dot, "after 'super'");
        // `super` must be followed by '.name'; the member name may be a keyword.
        return std::make_unique<SuperExpression>(where, memberName());
      }
      case TokenKind::Identifier: {
        advance();
        auto name = std::make_unique<NameExpression>(where, toName(token.text));
        // Bound at parse time, so the result depends on the names declared before this point.
        name->binding = resolve(name->name, false);
        return name;
      }
      case TokenKind::LeftParen: {
        advance();
        ExpressionPtr inner = expression();
        expect(TokenKind::RightParen, "to close '('");
        // Parentheses produce no node of their own; only the inner expression is returned.
        return inner;
      }
      case TokenKind::LeftBracket: return arrayLiteral();
      case TokenKind::DictionaryOpen: return dictionaryLiteral();
      case TokenKind::Function: {
        advance();
        // The name of a function literal is optional and never declared in the enclosing scope.
        // Only the literal's own body can reach it, through the Callee binding.
        std::u16string name = check(TokenKind::Identifier) ? toName(advance().text) : std::u16string();
        return std::make_unique<FunctionLiteralExpression>(where, functionRest(std::move(name), where, false));
      }
      case TokenKind::New: {
        advance();
        // `new` applies to a primary and its member accesses. Arguments are optional, so `new C`
        // is a New with an empty argument list.
        auto result = std::make_unique<CallExpression>(ExpressionKind::New, where, memberSuffixes(primary()));
        if (match(TokenKind::LeftParen)) result->arguments = arguments();
        return result;
      }
      default: failFound(where, "expression expected");
    }
  }

  ExpressionPtr arrayLiteral() {
    auto result = std::make_unique<ArrayLiteralExpression>(advance().position);
    // As with arguments, a trailing ',' is accepted, while an empty element such as `[,]` is not.
    while (!check(TokenKind::RightBracket)) {
      result->elements.push_back(assignment());
      if (!match(TokenKind::Comma)) break;
    }
    expect(TokenKind::RightBracket, "to close the array literal");
    return result;
  }

  // %[ key => value, ... ]; a comma may stand for "=>".
  ExpressionPtr dictionaryLiteral() {
    auto result = std::make_unique<DictionaryLiteralExpression>(advance().position);
    while (!check(TokenKind::RightBracket)) {
      ExpressionPtr key = assignment();
      // Either '=>' or ',' separates a key from its value. Example: `%[ "a", 1, "b", 2 ]` builds
      // the pairs ("a", 1) and ("b", 2).
      if (!match(TokenKind::Arrow)) expect(TokenKind::Comma, "between a key and its value");
      result->entries.emplace_back(std::move(key), assignment());
      if (!match(TokenKind::Comma)) break;
    }
    expect(TokenKind::RightBracket, "to close the dictionary literal");
    return result;
  }

  // The complete token vector, ending with End, and never resized after construction.
  std::vector<Token> tokens_;
  // Index of the current token; advance() never moves it past the End token.
  std::size_t at_ = 0;
  std::shared_ptr<const std::string> fileName_;
  // Points at a FunctionScope held on the stack of an active parse frame, and is null outside
  // parseScript.
  FunctionScope* scope_ = nullptr;
  // The current depth counted by NestingGuard.
  int nesting_ = 0;
  int loops_ = 0;      // enclosing loops of the current function (for continue)
  int breakable_ = 0;  // enclosing loops and switches (for break)
};

}  // namespace

// Builds one Parser for each script. A CompileError from either the lexer or the parser leaves
// this function.
std::shared_ptr<FunctionInfo> parseScript(std::string_view source, std::shared_ptr<const std::string> fileName) {
  return Parser(source, std::move(fileName)).parseScript();
}

}  // namespace host::script
