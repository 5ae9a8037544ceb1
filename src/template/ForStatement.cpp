/*
 * Compiles a FOR statement from the token stream into opcodes. The header is parsed first, in
 * source order: control variable, IN, optional REVERSE, the expression, an optional TAGGED part
 * and LOOP. The pieces then go to emitForLoop as values and callbacks, so the code of the
 * expressions and the body is emitted where that function asks for it. Both loop variables are
 * resolved before the body is compiled.
 */
#include "template/StatementCompiler.h"

#include "template/CompileState.h"
#include "template/ErrorReport.h"
#include "template/Expression.h"
#include "template/FileDictionary.h"
#include "template/ForLoop.h"
#include "template/Lexer.h"
#include "template/SymbolTable.h"

#include <cstring>
#include <strings.h>

namespace kint {

namespace {

ForExpressionForm formOf(const ExpNode& node) {
  if (node.mType == ExpType::Constant) return ForExpressionForm::Constant;
  if (node.mType == ExpType::Operator) return ForExpressionForm::Operator;
  return ForExpressionForm::Other;
}

bool nextIsIn() {
  return strcasecmp(peekToken(), "in") == 0;
}

}  // namespace

// Prefers a variable already in the scope, then a global one. In a function, a name that is
// neither becomes a new local; at top level it becomes a global, reached through an alias in the
// private table.
Object* forVariable(const char* name) {
  // The names the loop's body resolves come first: the function's local
  // table, or at top level the template's private table.
  FunctionInProgress* function = currentFunction();
  SymbolTable* scope = function != nullptr ? function->mLocals : cur_template()->mTemplate.mPrivate;
  Object* own = findSymbol(scope, name);
  if (isVariable(own)) return own;
  if (isSymbolOfType(own, SymbolGlobalAlias)) return own->mB.mObject;
  Object* global = findSymbol(globalTable(), name);
  if (function != nullptr && !isVariable(global)) {
    return findOrAddSymbol(scope, name, SymbolVariable, "invalid FOR control variable %s");
  }
  // A global variable, made when new; the alias lets the body name it.
  global = globalVariable(name);
  Object* alias = findOrAddSymbol(scope, name, SymbolGlobalAlias, "invalid FOR control variable %s");
  if (alias->mB.mObject != global) {
    // The new global is counted before the old one is released, so the alias never holds an
    // uncounted object.
    addRef(global);
    releaseObject(alias->mB.mObject);
    alias->mB.mObject = global;
  }
  return global;
}

void compileFor(const CompileContext& context) {
  const Token& first = currentToken();
  SourcePosition position = tokenPosition(first);
  if (first.mKind != TokenIdentifier) compileError("invalid FOR control variable %s", first.mText);
  Object* control = forVariable(first.mText);
  nextToken();
  expectToken("in");
  bool reverse = acceptToken("reverse");
  ExpTree expression = parseExpression();
  Object* tagVariable = nullptr;
  ExpTree tagExpression;
  bool tagged = acceptToken("tagged");
  if (tagged) {
    // The current token is a tag variable only if IN follows it; otherwise it starts the tag
    // expression or is LOOP itself.
    if (nextIsIn()) {
      if (currentToken().mKind != TokenIdentifier) compileError("invalid FOR tag variable %s", currentToken().mText);
      tagVariable = forVariable(currentToken().mText);
      nextToken();
      nextToken();
    }
    if (!tokenIs("loop")) tagExpression = parseExpression();
  }
  expectToken("loop");

  ForLoopParts parts;
  parts.mPosition = position;
  parts.mControl = control;
  parts.mTagVariable = tagVariable;
  parts.mReverse = reverse;
  const ExpNode& node = *expression;
  parts.mShape = chooseForShape(tagged, formOf(node), node.isConstant() ? node.mValue.get() : nullptr,
                                node.mType == ExpType::Operator ? node.mText.c_str() : nullptr);
  // The callbacks capture locals by reference, so emitForLoop must run them before this function
  // returns.
  parts.mExpression = [&](OpcodeNode**& tail) { exp_code(tail, position, *expression); };
  if (tagExpression != nullptr) {
    parts.mTagExpression = [&](OpcodeNode**& tail) { exp_code(tail, position, *tagExpression); };
  }
  parts.mBody = [&](OpcodeNode**& tail, Object* exit) {
    // The body gets its own context, whose tail is a local copy; the advanced tail is handed back
    // so that later code follows the body.
    OpcodeNode** bodyTail = tail;
    CompileContext body = context;
    body.mTail = &bodyTail;
    SourcePosition end = compileLoopStatements(body, exit);
    tail = bodyTail;
    return end;
  };
  parts.mNewPrivateVariable = [](const char* name) { return newPrivateVariable(name); };
  emitForLoop(context.tail(), parts);
}

}  // namespace kint
