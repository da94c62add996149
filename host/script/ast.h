// The syntax tree the parser builds, with every name already bound to a slot, an upvalue or
// a member lookup, so the evaluator never searches scopes by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime/variant.h"
#include "host/script/token.h"

namespace host::script {

struct FunctionInfo;
struct Statement;
using StatementList = std::vector<std::unique_ptr<Statement>>;

// A variable of one function activation. `captured` is final once its function is parsed:
// a captured variable lives in a shared cell so that inner functions see the same value.
struct LocalVariable {
  std::u16string name;
  int slot = 0;
  bool captured = false;
};

// How a name is reached at run time.
enum class BindingKind {
  Local,    // a slot of the running function
  Upvalue,  // a cell captured by the running closure
  Callee,   // a function's own name inside its body: the running function object
  Member,   // a member of `this`, else of the global object (TJS2's lookup for bare names)
};

struct Binding {
  BindingKind kind = BindingKind::Member;
  LocalVariable* local = nullptr;  // Local
  int upvalue = -1;                // Upvalue
};

// ---- expressions -------------------------------------------------------------------------------

// The kinds are listed packed, as a table.
// clang-format off
enum class ExpressionKind {
  Constant, Name, This, Global, Super, ArrayLiteral, DictionaryLiteral, FunctionLiteral,
  Unary, Binary, Logical, Conditional, Assign, Update, Member, Index, Call, New, Delete, Typeof,
  Instanceof, Incontextof, PropertyReference, Comma,
};
// clang-format on

// Base of expression and statement nodes: what kind, and where it starts.
template <typename Kind>
struct Node {
  Node(Kind k, SourcePosition p) : kind(k), position(p) {}
  virtual ~Node() = default;
  Kind kind;
  SourcePosition position;
};

struct Expression : Node<ExpressionKind> {
  using Node::Node;
};
using ExpressionPtr = std::unique_ptr<Expression>;

// Literals become host values once, when the script is parsed.
struct ConstantExpression : Expression {
  ConstantExpression(SourcePosition p, tTJSVariant v) : Expression(ExpressionKind::Constant, p), value(std::move(v)) {}
  tTJSVariant value;
};

struct NameExpression : Expression {
  NameExpression(SourcePosition p, std::u16string n)
      : Expression(ExpressionKind::Name, p), name(std::move(n)), symbol(tTJSString::interned(name)) {}
  std::u16string name;
  tTJSString symbol;  // the name interned: what member lookups are handed
  Binding binding;
  mutable std::uint32_t hint = 0;  // member-lookup cache cell handed to the object
};

// this, global
struct SimpleExpression : Expression {
  using Expression::Expression;
};

// super.name inside a method: the member of the superclass, bound to `this`.
struct SuperExpression : Expression {
  SuperExpression(SourcePosition p, std::u16string n) : Expression(ExpressionKind::Super, p), name(std::move(n)) {}
  std::u16string name;
};

struct ArrayLiteralExpression : Expression {
  explicit ArrayLiteralExpression(SourcePosition p) : Expression(ExpressionKind::ArrayLiteral, p) {}
  std::vector<ExpressionPtr> elements;
};

struct DictionaryLiteralExpression : Expression {
  explicit DictionaryLiteralExpression(SourcePosition p) : Expression(ExpressionKind::DictionaryLiteral, p) {}
  std::vector<std::pair<ExpressionPtr, ExpressionPtr>> entries;
};

struct FunctionLiteralExpression : Expression {
  FunctionLiteralExpression(SourcePosition p, std::shared_ptr<FunctionInfo> f)
      : Expression(ExpressionKind::FunctionLiteral, p), function(std::move(f)) {}
  std::shared_ptr<FunctionInfo> function;
};

enum class UnaryOperator { Not, BitNot, Negate, Plus, ToInteger, ToReal, ToString, Invalidate, IsValid };

struct UnaryExpression : Expression {
  UnaryExpression(SourcePosition p, UnaryOperator o, ExpressionPtr e)
      : Expression(ExpressionKind::Unary, p), op(o), operand(std::move(e)) {}
  UnaryOperator op;
  ExpressionPtr operand;
};

// The kinds are listed packed, as a table.
// clang-format off
enum class BinaryOperator {
  Add, Subtract, Multiply, Divide, IntegerDivide, Modulo, BitAnd, BitOr, BitXor, ShiftLeft,
  ShiftRight, ShiftRightUnsigned, Equal, NotEqual, StrictEqual, StrictNotEqual, Less, Greater,
  LessEqual, GreaterEqual,
};
// clang-format on

struct BinaryExpression : Expression {
  BinaryExpression(SourcePosition p, BinaryOperator o, ExpressionPtr l, ExpressionPtr r)
      : Expression(ExpressionKind::Binary, p), op(o), left(std::move(l)), right(std::move(r)) {}
  BinaryOperator op;
  ExpressionPtr left, right;
};

// && and ||: the right side runs only when needed; the result is 0 or 1.
struct LogicalExpression : Expression {
  LogicalExpression(SourcePosition p, bool a, ExpressionPtr l, ExpressionPtr r)
      : Expression(ExpressionKind::Logical, p), isAnd(a), left(std::move(l)), right(std::move(r)) {}
  bool isAnd;
  ExpressionPtr left, right;
};

struct ConditionalExpression : Expression {
  ConditionalExpression(SourcePosition p, ExpressionPtr c, ExpressionPtr y, ExpressionPtr n)
      : Expression(ExpressionKind::Conditional, p), condition(std::move(c)), whenTrue(std::move(y)),
        whenFalse(std::move(n)) {}
  ExpressionPtr condition, whenTrue, whenFalse;
};

// target = value, or target op= value (op set); && and || assignments short-circuit.
enum class CompoundOperator { None, Binary, LogicalAnd, LogicalOr };

struct AssignExpression : Expression {
  AssignExpression(SourcePosition p, ExpressionPtr t, ExpressionPtr v)
      : Expression(ExpressionKind::Assign, p), target(std::move(t)), value(std::move(v)) {}
  ExpressionPtr target, value;
  CompoundOperator compound = CompoundOperator::None;
  BinaryOperator op = BinaryOperator::Add;  // when compound == Binary
};

// ++x, --x, x++, x--
struct UpdateExpression : Expression {
  UpdateExpression(SourcePosition p, bool inc, bool pre, ExpressionPtr t)
      : Expression(ExpressionKind::Update, p), increment(inc), prefix(pre), target(std::move(t)) {}
  bool increment;
  bool prefix;
  ExpressionPtr target;
};

struct MemberExpression : Expression {
  MemberExpression(SourcePosition p, ExpressionPtr o, std::u16string n)
      : Expression(ExpressionKind::Member, p), object(std::move(o)), name(std::move(n)),
        symbol(tTJSString::interned(name)) {}
  ExpressionPtr object;
  std::u16string name;
  tTJSString symbol;  // the name interned: what member lookups are handed
  mutable std::uint32_t hint = 0;
};

struct IndexExpression : Expression {
  IndexExpression(SourcePosition p, ExpressionPtr o, ExpressionPtr i)
      : Expression(ExpressionKind::Index, p), object(std::move(o)), index(std::move(i)) {}
  ExpressionPtr object, index;
};

// Call and New share the shape.
struct CallExpression : Expression {
  CallExpression(ExpressionKind k, SourcePosition p, ExpressionPtr c) : Expression(k, p), callee(std::move(c)) {}
  ExpressionPtr callee;
  std::vector<ExpressionPtr> arguments;
};

// delete, typeof, &: operators whose operand is a place rather than a value.
struct PlaceOperatorExpression : Expression {
  PlaceOperatorExpression(ExpressionKind k, SourcePosition p, ExpressionPtr o)
      : Expression(k, p), operand(std::move(o)) {}
  ExpressionPtr operand;
};

// instanceof, incontextof, and the comma operator.
struct PairExpression : Expression {
  PairExpression(ExpressionKind k, SourcePosition p, ExpressionPtr l, ExpressionPtr r)
      : Expression(k, p), left(std::move(l)), right(std::move(r)) {}
  ExpressionPtr left, right;
};

// ---- statements --------------------------------------------------------------------------------

// The kinds are listed packed, as a table.
// clang-format off
enum class StatementKind {
  Expression, Variable, Block, If, While, DoWhile, For, Break, Continue, Return, Throw, Try,
  Switch, Function, Class,
};
// clang-format on

struct Statement : Node<StatementKind> {
  using Node::Node;
};
using StatementPtr = std::unique_ptr<Statement>;

struct ExpressionStatement : Statement {
  ExpressionStatement(SourcePosition p, ExpressionPtr e)
      : Statement(StatementKind::Expression, p), expression(std::move(e)) {}
  ExpressionPtr expression;
};

// One `var` name: a local slot, or (at the outermost level of a script) a member of the global
// object, or (in a class body) a member of the new instance.
struct VariableDeclaration {
  SourcePosition position;
  std::u16string name;
  LocalVariable* local = nullptr;  // null: a member of `this`
  ExpressionPtr initializer;       // may be null (void)
};

struct VariableStatement : Statement {
  explicit VariableStatement(SourcePosition p) : Statement(StatementKind::Variable, p) {}
  std::vector<VariableDeclaration> declarations;
};

// A scope. Entering it gives its captured locals fresh cells, so closures made in one pass
// of a loop body keep that pass's values.
struct BlockStatement : Statement {
  explicit BlockStatement(SourcePosition p) : Statement(StatementKind::Block, p) {}
  StatementList statements;
  std::vector<LocalVariable*> declared;
};

struct IfStatement : Statement {
  explicit IfStatement(SourcePosition p) : Statement(StatementKind::If, p) {}
  ExpressionPtr condition;
  StatementPtr thenBranch, elseBranch;
};

// while, do-while and for: a missing condition loops forever.
struct LoopStatement : Statement {
  LoopStatement(StatementKind k, SourcePosition p) : Statement(k, p) {}
  StatementPtr initializer;  // for
  ExpressionPtr condition;
  ExpressionPtr step;  // for
  StatementPtr body;
};

struct JumpStatement : Statement {  // break, continue
  using Statement::Statement;
};

struct ValueStatement : Statement {  // return, throw
  ValueStatement(StatementKind k, SourcePosition p, ExpressionPtr v) : Statement(k, p), value(std::move(v)) {}
  ExpressionPtr value;  // may be null for return
};

struct TryStatement : Statement {
  explicit TryStatement(SourcePosition p) : Statement(StatementKind::Try, p) {}
  StatementPtr body;
  LocalVariable* caught = nullptr;          // null: catch without a name
  std::unique_ptr<BlockStatement> handler;  // its scope holds `caught`
};

struct SwitchCase {
  ExpressionPtr match;  // null for default
  StatementList statements;
};

struct SwitchStatement : Statement {
  explicit SwitchStatement(SourcePosition p) : Statement(StatementKind::Switch, p) {}
  ExpressionPtr subject;
  std::vector<SwitchCase> cases;
};

// function name(...) { }: stored in a local slot, or as a member of `this` at the outermost
// level of a script.
struct FunctionStatement : Statement {
  FunctionStatement(SourcePosition p, std::shared_ptr<FunctionInfo> f)
      : Statement(StatementKind::Function, p), function(std::move(f)) {}
  std::shared_ptr<FunctionInfo> function;
  LocalVariable* local = nullptr;
};

struct PropertyDefinition {
  std::u16string name;
  std::shared_ptr<FunctionInfo> getter, setter;  // either may be null
};

struct ClassStatement : Statement {
  explicit ClassStatement(SourcePosition p) : Statement(StatementKind::Class, p) {}
  std::u16string name;
  ExpressionPtr superclass;        // null without `extends`
  LocalVariable* local = nullptr;  // null: a member of `this`
  // Runs with the new instance as `this` before the constructor: the class body's `var`s.
  std::shared_ptr<FunctionInfo> memberInitializer;
  std::vector<std::shared_ptr<FunctionInfo>> methods;
  std::vector<PropertyDefinition> properties;
};

// ---- functions and programs --------------------------------------------------------------------

// Where an inner function's captured cell comes from when its closure is made.
struct UpvalueSource {
  LocalVariable* enclosingLocal = nullptr;  // a captured local of the enclosing function, or
  int enclosingUpvalue = -1;                // one of the enclosing closure's own upvalues, or
  bool enclosingCallee = false;             // the enclosing function itself (read by its name)
};

struct Parameter {
  LocalVariable* local = nullptr;
  ExpressionPtr defaultValue;  // used when the argument is missing or void
  bool rest = false;           // name*: an Array of the remaining arguments
};

struct FunctionInfo {
  std::u16string name;  // empty for anonymous functions
  std::shared_ptr<const std::string> fileName;
  SourcePosition position;
  std::vector<Parameter> parameters;
  StatementList body;
  std::vector<std::unique_ptr<LocalVariable>> locals;  // every slot of one activation
  std::vector<UpvalueSource> upvalues;
  bool hasCapturedLocals = false;
  bool isMethod = false;  // declared in a class: `super` works
};

}  // namespace host::script
