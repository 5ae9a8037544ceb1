/*
 * Connects the table-driven parser to the grammar's actions and turns syntax errors into messages.
 * For a reduction, reduce() stores the length of the right-hand side, clears the result and passes
 * the production number to one of four action classes, which call back through element() and
 * takeResult() to read the stack and choose the left side's element. mResult and mLength therefore
 * have meaning only during a reduction. Constructor and destructor both reset the shared grammar
 * state, so a second parser alive at the same time would lose its open scopes.
 */
#include "language/parser/ICEYaccClass.h"

#include "language/ICEParser.h"
#include "language/SyntaxErrors.h"
#include "language/parser/DeclarationActions.h"
#include "language/parser/ExpressionActions.h"
#include "language/parser/GrammarState.h"
#include "language/parser/ICEYaccStackElement.h"
#include "language/parser/PrimaryActions.h"
#include "language/parser/StatementActions.h"
#include "util/XMsg.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t kRightParenToken = 22;
// These bounds are inclusive and the ranges adjoin: 63 is still a declaration, 64 the first
// statement production.
constexpr uint32_t kLastDeclaration = 63;
constexpr uint32_t kLastStatement = 123;
constexpr uint32_t kLastOperator = 153;
constexpr uint32_t kLastProduction = 219;

}  // namespace

void resetGrammarState() { GrammarState::get().reset(); }

ICEYaccClass::ICEYaccClass(const char* sourcePath, const char* lexerTablePath, const char* parserTablePath)
    : SSYacc(parserTablePath), mLexer(sourcePath, lexerTablePath) {
  // The base class is constructed before mLexer, so the lexer can be handed over only here.
  setLex(&mLexer);
  resetGrammarState();
}

ICEYaccClass::~ICEYaccClass() {
  // mLexer is destroyed before the base destructor runs, so the base has to let go of it first.
  setLex(nullptr);
  resetGrammarState();
}

SSYaccStackElement* ICEYaccClass::newStackElement() {
  auto element = new ICEYaccStackElement;
  element->handOver();
  return element;
}

ICEYaccStackElement* ICEYaccClass::element(uint32_t index) const {
  // mLength is the length of the current right-hand side; without this test an index past it would
  // reach elements of other phrases.
  if (index >= mLength) return nullptr;
  return dynamic_cast<ICEYaccStackElement*>(elementFromProduction(index));
}

ICEYaccStackElement* ICEYaccClass::takeResult(uint32_t index) {
  mResult = element(index);
  return mResult;
}

SSYaccStackElement* ICEYaccClass::reduce(uint32_t production, uint32_t length) {
  mResult = nullptr;
  mLength = length;
  GrammarState::get().trace() << GrammarState::get().productionName(production) << "\n";
  if (production >= 1 && production <= kLastDeclaration) {
    DeclarationActions(*this).reduce(production);
  } else if (production > kLastDeclaration && production <= kLastStatement) {
    StatementActions(*this).reduce(production);
  } else if (production > kLastStatement && production <= kLastOperator) {
    ExpressionActions(*this).reduce(production);
  } else if (production > kLastOperator && production <= kLastProduction) {
    PrimaryActions(*this).reduce(production);
  }
  // An action that set no result passes on the first right-hand element; an empty right-hand side
  // has none, so it gets a fresh element.
  if (mResult) return mResult;
  if (length > 0) return elementFromProduction(0);
  return newStackElement();
}

void ICEYaccClass::reportError(const XMsg& message) {
  // Before a result is chosen the error is placed at the first symbol; with an empty right-hand
  // side there is no lexeme to give.
  ICEYaccStackElement* at = mResult ? mResult : element(0);
  reportGrammarError(at ? at->lexeme() : nullptr, kGrammarErrorLimit, message.str());
}

void ICEYaccClass::reportFatalError(const XMsg& message) {
  ICEYaccStackElement* at = mResult ? mResult : element(0);
  reportGrammarError(at ? at->lexeme() : nullptr, kFatalErrorLimit, message.str());
}

namespace {

// The names of the valid tokens in the parser's order, joined by ", ".
std::string expectedNames(const std::vector<int32_t>& valid) {
  std::string text;
  for (size_t i = 0; i < valid.size(); ++i) {
    if (i > 0) text += ", ";
    text += ICELexClass::tokenName(valid[i]);
  }
  return text;
}

}  // namespace

int ICEYaccClass::error(uint32_t state, SSLexLexeme* lookahead) {
  const std::vector<int32_t> valid = validTokens(state);
  bool parenExpected = false;
  for (int32_t token : valid) parenExpected = parenExpected || token == kRightParenToken;
  const std::string expected = expectedNames(valid);
  const char* text = lookahead ? lookahead->text() : "";
  // A line-end token is shown as EOL, which keeps the raw line break out of the message.
  const bool lineEnd = text[0] == '\n';
  const std::string found = lineEnd ? "EOL" : text;

  ICEParser* parser = ICEParser::getInstance();
  const char* fileName = parser->getSourceFileName();
  unsigned long line = lookahead ? lookahead->line() : 0;
  auto file = xarg("filename", fileName);
  auto where = xarg("line", line);
  // The arguments keep references: the texts stay in named variables.
  const char* foundChars = found.c_str();
  const char* expectedChars = expected.c_str();
  auto what = xarg("found", foundChars);
  XMsg message;
  // The order matters: an "=" found where a right parenthesis could stand is reported as an
  // undeclared variable, before the general missing-parenthesis case can take it.
  if (parenExpected && found == "=") {
    message = XMsg("UNDECLARED_VARIABLE", file, what, where);
  } else if (lineEnd && expected == "=") {
    // A name alone on its line, where only an assignment could go on: a sub
    // run without call.
    message = XMsg("MISSING_CALL", file, what, where);
  } else if (parenExpected) {
    message = XMsg("MISSING_expectRParen", file, what, where);
  } else if (valid.size() == 1) {
    message = XMsg("PARSER_ERRORONE", file, xarg("expected", expectedChars), what, where);
  } else {
    message = XMsg("PARSER_ERROR", file, xarg("expected", expectedChars), what, where);
  }
  parser->getErrorStream() << message.str() << "\n";
  parser->setErrorCount(parser->getErrorCount() + 1);
  return errorTokenRecovery();
}
