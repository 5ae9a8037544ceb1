/*
 * Parses template expressions by recursive descent over the lexer's current token, with one
 * function for each level of precedence. From weakest to strongest binding the levels are
 * assignment, conditional, OR, AND, NOT, comparison, comma list, range, concatenation, sum,
 * product, sign, increment, dereference and path, down to parseTerm, where a bracket leads back to
 * assignment. A level without its operator returns the lower level's tree unwrapped. The public
 * parse functions enter at different levels and pass the result through finish, which simplifies
 * it. The nesting count is shared by all levels.
 */
#include "template/Expression.h"

#include "template/CompileState.h"
#include "template/ErrorReport.h"
#include "template/FileDictionary.h"
#include "template/FunctionRecord.h"
#include "template/Lexer.h"
#include "template/Object.h"
#include "template/RunOptions.h"
#include "template/Streams.h"
#include "template/TemplateHost.h"

#include <cstring>
#include <ostream>
#include <strings.h>

namespace kint {

namespace {

ExpTree makeOperator(const char* text) {
  ExpTree node = std::make_unique<ExpNode>(ExpType::Operator);
  node->mText = text;
  return node;
}

ExpTree makeUnary(const char* text, ExpTree operand, bool prefix) {
  ExpTree node = makeOperator(text);
  node->mPrefix = prefix;
  node->mOperands.push_back(std::move(operand));
  return node;
}

ExpTree makeVariable(Object* symbol) {
  ExpTree node = std::make_unique<ExpNode>(ExpType::Variable);
  node->mValue = Ref(symbol);
  return node;
}

ExpTree makeTag(const char* name) {
  ExpTree node = std::make_unique<ExpNode>(ExpType::Tag);
  node->mValue = Ref(makeCString(name));
  return node;
}

// The path base.name.
ExpTree makePath(ExpTree base, const char* name) {
  ExpTree node = makeOperator(".");
  node->mOperands.push_back(std::move(base));
  node->mOperands.push_back(makeTag(name));
  return node;
}

// Makes a list of one element, which is not the same as the element alone.
ExpTree wrapInList(ExpTree element) {
  ExpTree node = makeOperator(",");
  node->mOperands.push_back(std::move(element));
  return node;
}

// Looks without consuming. The kind is tested too, so a quoted string with the same characters
// does not count as an operator.
bool isOperatorToken(const char* text) {
  const Token& token = currentToken();
  return token.mKind == TokenOperator && std::strcmp(token.mText, text) == 0;
}

bool isBracket(char c) {
  const Token& token = currentToken();
  return token.mKind == TokenOperator && token.mText[0] == c && token.mText[1] == '\0';
}

void expectBracket(char c) {
  const char text[2] = {c, '\0'};
  expectToken(text);
}

// Raised and lowered by NestingLevel alone, so it is back to its former value once an expression
// has been parsed.
int gExpressionDepth = 0;

// Counts one level of nesting for its lifetime: every expression in
// parentheses or brackets, every assignment on the right of another and
// every branch of a conditional is one deeper.
class NestingLevel {
public:
  NestingLevel() {
    // The test stands before the increment because a constructor that is left early gets no
    // destructor call, and a count raised first would stay raised. 256 levels are accepted and the
    // next is refused.
    if (gExpressionDepth >= kMaxExpressionDepth) {
      compileError("expression nested more than %d deep", kMaxExpressionDepth);
    }
    ++gExpressionDepth;
  }
  ~NestingLevel() { --gExpressionDepth; }
  // A copy would lower the count a second time.
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;
};

ExpTree assignment();
ExpTree listLevel(bool names);
ExpTree range();

// The argument of a call, after its opening character.
ExpTree callNode(const char* name, char close) {
  ExpTree node = std::make_unique<ExpNode>(ExpType::Call);
  node->mText = name;
  // After => the expression itself becomes the argument, so f(=> x) passes x where f(x) passes a
  // list holding x.
  if (acceptToken("=>")) {
    node->mOperands.push_back(assignment());
  } else if (!isBracket(close)) {
    ExpTree argument = assignment();
    // f(1, 2) already gives a list node. So does f((1, 2)), because brackets leave no node behind,
    // and the two calls are the same. Empty brackets leave the call without operands.
    if (!argument->isOperator(",")) argument = wrapInList(std::move(argument));
    node->mOperands.push_back(std::move(argument));
  }
  expectBracket(close);
  return node;
}

// Walks the linked parameters of a function symbol without regard to case; returns null when the
// name is not among them.
Object* parameterNamed(Object* function, const char* name) {
  for (Object* parameter = function->mB.mFunction->mParameters; parameter != nullptr; parameter = parameter->mC) {
    if (strcasecmp(parameter->mA.mName, name) == 0) return parameter;
  }
  return nullptr;
}

// A variable or a global alias as the variable it stands for; null for
// any other symbol.
Object* variableOf(Object* symbol) {
  if (isSymbolOfType(symbol, SymbolVariable)) return symbol;
  if (isSymbolOfType(symbol, SymbolGlobalAlias)) return symbol->mB.mObject;
  return nullptr;
}

// Resolves a name whose token has already been consumed. The first match wins: speclist, arglist,
// locals and parameters of the function being compiled, symbols of the current template,
// predefined names, a call when the opening bracket follows, and last a tag of speclist. A local
// therefore hides a function of the same name.
ExpTree identifierTerm(const char* name, char open, char close) {
  if (strcasecmp(name, "speclist") == 0) return makeVariable(speclistVariable());
  FunctionInProgress* function = currentFunction();
  if (strcasecmp(name, "arglist") == 0) {
    if (function != nullptr) return std::make_unique<ExpNode>(ExpType::ArgList);
    compileWarning("arglist reference outside function converted to speclist");
    return makeVariable(speclistVariable());
  }
  if (function != nullptr) {
    Object* local = findSymbol(function->mLocals, name);
    if (Object* variable = variableOf(local)) return makeVariable(variable);
    if (Object* parameter = parameterNamed(function->mSymbol, name)) {
      // A parameter has no variable of its own here; it is read as the path arglist.name, in the
      // spelling of its declaration.
      return makePath(std::make_unique<ExpNode>(ExpType::ArgList), parameter->mA.mName);
    }
  }
  Object* symbol = findSymbol(cur_template()->mTemplate.mPrivate, name);
  if (symbol != nullptr) {
    if (Object* variable = variableOf(symbol)) return makeVariable(variable);
    if (isSymbolOfType(symbol, SymbolFunction)) {
      // A name known as a function must be followed by its bracket, unlike an unknown name, which
      // without one becomes a tag.
      expectBracket(open);
      return callNode(name, close);
    }
    compileError("identifier %s resolves to bad symbol %O", name, symbol);
  }
  Object* predefined = nullptr;
  if (lookupPredefined(name, &predefined)) {
    Ref value = Ref::adopt(predefined);
    // As a constant node, a predefined value can be folded with its neighbours.
    return makeConstant(std::move(value));
  }
  if (isBracket(open)) {
    nextToken();
    return callNode(name, close);
  }
  if (lexerSettings().mExplicitDecl) compileWarning("undefined variable %s assumed speclist tag", name);
  return makePath(makeVariable(speclistVariable()), name);
}

// Gathers the steps after a base into one flat node, so a.b(2).c has the operands a, b, 2 and c.
// An expression that starts with a point takes speclist as its base.
ExpTree path() {
  bool dot = isOperatorToken(".");
  ExpTree base = dot ? makeVariable(speclistVariable()) : parseTerm('(', ')');
  std::vector<ExpTree> steps;
  for (;;) {
    if (dot || isOperatorToken(".")) {
      dot = false;
      nextToken();
      steps.push_back(makeTag(currentToken().mText));
      nextToken();
    } else if (isOperatorToken("(")) {
      nextToken();
      steps.push_back(assignment());
      expectToken(")");
    } else {
      break;
    }
  }
  if (steps.empty()) return base;
  ExpTree node = makeOperator(".");
  node->mOperands.push_back(std::move(base));
  for (ExpTree& step : steps) node->mOperands.push_back(std::move(step));
  return node;
}

ExpTree dereferenceLevel() {
  // The star covers the whole path: *a.b dereferences a.b and not a.
  if (acceptToken("*")) return makeUnary("*", path(), true);
  return path();
}

ExpTree increment() {
  // The prefix mark is left false here; the emitter tells the two forms apart by mPostfix.
  if (const char* op = acceptAnyOf({"++", "--"})) return makeUnary(op, dereferenceLevel(), false);
  ExpTree operand = dereferenceLevel();
  if (const char* op = acceptAnyOf({"++", "--"})) {
    ExpTree node = makeUnary(op, std::move(operand), false);
    node->mPostfix = true;
    return node;
  }
  return operand;
}

ExpTree sign() {
  // A leading plus is accepted and leaves no node.
  if (acceptToken("+")) return increment();
  if (acceptToken("-")) return makeUnary("-", increment(), true);
  return increment();
}

// Builds one flat row in which a division wraps its divisor: a / b * c becomes * with a, /(b) and
// c. The order of the row is the order of calculation.
ExpTree product() {
  ExpTree first = sign();
  if (!tokenIs("*") && !tokenIs("/") && !tokenIs("%")) return first;
  ExpTree node = makeOperator("*");
  node->mOperands.push_back(std::move(first));
  while (const char* op = acceptAnyOf({"*", "/", "%"})) {
    ExpTree operand = sign();
    if (op[0] != '*') operand = makeUnary(op, std::move(operand), false);
    node->mOperands.push_back(std::move(operand));
  }
  return node;
}

// Subtraction becomes addition of a one-operand minus, so a - b + c is + with a, -(b) and c. This
// is what lets the folder move constants within a sum.
ExpTree sum() {
  ExpTree first = product();
  if (!tokenIs("+") && !tokenIs("-")) return first;
  ExpTree node = makeOperator("+");
  node->mOperands.push_back(std::move(first));
  while (const char* op = acceptAnyOf({"+", "-"})) {
    ExpTree operand = product();
    if (op[0] == '-') operand = makeUnary("-", std::move(operand), false);
    node->mOperands.push_back(std::move(operand));
  }
  return node;
}

ExpTree concat() {
  ExpTree first = sum();
  if (!tokenIs("&") && !tokenIs("||")) return first;
  // The first operator written names the node, and both spellings continue the same row. The text
  // is copied before the loop moves on to the next token.
  ExpTree node = makeOperator(currentToken().mText);
  node->mOperands.push_back(std::move(first));
  while (acceptAnyOf({"&", "||"}) != nullptr) node->mOperands.push_back(sum());
  return node;
}

ExpTree range() {
  ExpTree low = concat();
  // A range takes one .. and does not chain.
  if (!acceptToken("..")) return low;
  ExpTree node = makeOperator("..");
  node->mOperands.push_back(std::move(low));
  node->mOperands.push_back(concat());
  return node;
}

ExpTree named(bool names) {
  // The peek is needed because an identifier may as well begin an ordinary expression. The name is
  // copied before nextToken replaces the current token, and the two calls pass over the name and
  // the arrow.
  if (names && currentToken().mKind == TokenIdentifier && std::strcmp(peekToken(), "=>") == 0) {
    Ref name(makeCString(currentToken().mText));
    nextToken();
    nextToken();
    ExpTree value = range();
    value->mTermName = name;
    return value;
  }
  return range();
}

ExpTree listLevel(bool names) {
  ExpTree first = named(names);
  if (!tokenIs(",")) {
    // A named term needs a list to carry its name, so a => 1 alone becomes a list of one, while a
    // plain value stays as it is.
    if (first->mTermName.get() != nullptr) return wrapInList(std::move(first));
    return first;
  }
  ExpTree node = makeOperator(",");
  node->mOperands.push_back(std::move(first));
  while (acceptToken(",")) node->mOperands.push_back(named(names));
  return node;
}

// Lists bind tighter than comparisons, so a, b = c compares the list of a and b with c.
ExpTree comparison() {
  ExpTree left = listLevel(true);
  const char* op = acceptAnyOf({"=", "!=", "<>", "<=", ">=", "<", ">"});
  if (op == nullptr) return left;
  ExpTree node = makeOperator(op);
  node->mOperands.push_back(std::move(left));
  node->mOperands.push_back(listLevel(true));
  return node;
}

ExpTree notLevel() {
  // NOT covers the whole comparison: NOT a = b means NOT (a = b).
  if (acceptToken("NOT")) return makeUnary("NOT", comparison(), true);
  return comparison();
}

// Collects a chain of one word operator into a single node, so a AND b AND c has three operands.
// The node gets the spelling of word, whatever case was written.
ExpTree nary(const char* word, ExpTree (*operand)()) {
  ExpTree first = operand();
  if (!tokenIs(word)) return first;
  ExpTree node = makeOperator(word);
  node->mOperands.push_back(std::move(first));
  while (acceptToken(word)) node->mOperands.push_back(operand());
  return node;
}

ExpTree andLevel() {
  return nary("AND", notLevel);
}

ExpTree orLevel() {
  return nary("OR", andLevel);
}

ExpTree conditional() {
  ExpTree condition = orLevel();
  if (!acceptToken("?")) return condition;
  // Counted only once a question mark is seen, so plain expressions do not pay for it. The level
  // stays open over both branches.
  NestingLevel level;
  ExpTree node = makeOperator("?");
  node->mOperands.push_back(std::move(condition));
  node->mOperands.push_back(conditional());
  expectToken(":");
  // Calling conditional here makes a ? b : c ? d : e group as a ? b : (c ? d : e). An assignment
  // inside a branch needs brackets.
  node->mOperands.push_back(conditional());
  return node;
}

ExpTree assignment() {
  NestingLevel level;
  ExpTree target = conditional();
  const char* op = acceptAnyOf({":=", "+=", "-=", "&=", "/=", "*=", ",="});
  if (op == nullptr) return target;
  // A target must be a variable or a path. The bare arglist has a node type of its own and is
  // refused.
  if (target->mType != ExpType::Variable && !target->isOperator(".")) compileError("illegal target of assignment");
  ExpTree node = makeOperator(op);
  node->mOperands.push_back(std::move(target));
  // The recursion groups from the right: a := b := 3 assigns 3 to b first.
  node->mOperands.push_back(assignment());
  return node;
}

void traceExpression(const char* title, const ExpNode& tree) {
  std::ostream& trace = traceStream();
  trace << title;
  writePosition(trace);
  trace << ":\n";
  dumpExpression(tree, trace);
  trace << "-----\n";
}

ExpTree finish(ExpTree tree) {
  // X traces the tree as parsed and x traces it after folding; simplify changes the tree in place,
  // so the first dump must come before it.
  if (hasOption('X')) traceExpression("Raw expression", *tree);
  simplify(tree);
  if (hasOption('x')) traceExpression("Simplified expression", *tree);
  return tree;
}

}  // namespace

// Ignores case, so the word operators match in either spelling.
bool ExpNode::isOperator(const char* text) const {
  return mType == ExpType::Operator && strcasecmp(mText.c_str(), text) == 0;
}

ExpTree makeConstant(Ref value) {
  ExpTree node = std::make_unique<ExpNode>(ExpType::Constant);
  node->mValue = std::move(value);
  return node;
}

ExpTree parseExpression() {
  return finish(assignment());
}

ExpTree parseChoices() {
  // Starting below assignment leaves comparisons, conditionals and assignments unread unless they
  // are in brackets. With names off, the => after a name is not taken, and a single choice comes
  // back without a list.
  return finish(listLevel(false));
}

ExpTree parseValue() {
  return finish(range());
}

// The bracket characters are also passed on to identifierTerm, so a call in this term uses the
// same pair.
ExpTree parseTerm(char open, char close) {
  Token& token = currentToken();
  if (isBracket(open)) {
    nextToken();
    ExpTree inner = assignment();
    expectBracket(close);
    return inner;
  }
  switch (token.mKind) {
    case TokenNumber:
    case TokenString:
    case TokenHexString: {
      // The value is taken before nextToken, because token refers to the lexer's current token.
      ExpTree node = makeConstant(tokenValue(token));
      nextToken();
      return node;
    }
    case TokenIdentifier: {
      char name[kTokenSize];
      // The text is copied out for the same reason: identifierTerm looks at the token after the
      // name and still needs the name.
      std::memcpy(name, token.mText, sizeof name);
      nextToken();
      return identifierTerm(name, open, close);
    }
    default:
      compileError("invalid term \"%s\" in expression", token.mText);
  }
}

}  // namespace kint
