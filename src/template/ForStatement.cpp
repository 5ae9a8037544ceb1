#include "template/StatementCompiler.h"

#include "template/CompileState.h"
#include "template/ErrorReport.h"
#include "template/Expression.h"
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

Object* forVariable(const char* name) {
  FunctionInProgress* function = currentFunction();
  if (function != nullptr) {
    Object* local = findSymbol(function->mLocals, name);
    if (isVariable(local)) return local;
    if (isSymbolOfType(local, SymbolGlobalAlias)) return local->mB.mObject;
  }
  Object* global = findSymbol(globalTable(), name);
  if (isVariable(global)) return global;
  SymbolTable* table = function != nullptr ? function->mLocals : globalTable();
  return findOrAddSymbol(table, name, SymbolVariable, "invalid FOR control variable %s");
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
  parts.mExpression = [&](OpcodeNode**& tail) { exp_code(tail, position, *expression); };
  if (tagExpression != nullptr) {
    parts.mTagExpression = [&](OpcodeNode**& tail) { exp_code(tail, position, *tagExpression); };
  }
  parts.mBody = [&](OpcodeNode**& tail, Object* exit) {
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
