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
constexpr int32_t kDotToken = 24;
constexpr int32_t kAssignToken = 37;
constexpr int32_t kSubNameToken = 4;
constexpr uint32_t kLastDeclaration = 63;
constexpr uint32_t kLastStatement = 123;
constexpr uint32_t kLastOperator = 153;
constexpr uint32_t kLastProduction = 219;

}  // namespace

void resetGrammarState() { GrammarState::get().reset(); }

ICEYaccClass::ICEYaccClass(const char* sourcePath, const char* lexerTablePath, const char* parserTablePath)
    : SSYacc(parserTablePath), mLexer(sourcePath, lexerTablePath) {
  setLex(&mLexer);
  resetGrammarState();
}

ICEYaccClass::~ICEYaccClass() {
  setLex(nullptr);
  resetGrammarState();
}

SSYaccStackElement* ICEYaccClass::newStackElement() {
  auto element = new ICEYaccStackElement;
  element->handOver();
  return element;
}

ICEYaccStackElement* ICEYaccClass::element(uint32_t index) const {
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
  if (mResult) return mResult;
  if (length > 0) return elementFromProduction(0);
  return newStackElement();
}

void ICEYaccClass::reportError(const XMsg& message) {
  ICEYaccStackElement* at = mResult ? mResult : element(0);
  reportGrammarError(at ? at->lexeme() : nullptr, kGrammarErrorLimit, message.str());
}

void ICEYaccClass::reportFatalError(const XMsg& message) {
  ICEYaccStackElement* at = mResult ? mResult : element(0);
  reportGrammarError(at ? at->lexeme() : nullptr, kFatalErrorLimit, message.str());
}

namespace {

// The valid tokens in the author's words, each kind once, joined as a list
// is read: "a, b or c".
std::string expectedWords(const std::vector<int32_t>& valid) {
  std::vector<std::string> words;
  for (int32_t token : valid) {
    const std::string word = ICELexClass::authorWords(token);
    bool seen = false;
    for (const std::string& earlier : words) seen = seen || earlier == word;
    if (!seen) words.push_back(word);
  }
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

// What was found, as the author reads it: the text in quotes, the end of
// the line or of the file, or a reserved word where a name was expected.
std::string foundWords(const SSLexLexeme* lookahead, const std::vector<int32_t>& valid) {
  if (!lookahead || lookahead->token() == -1) return ICELexClass::authorWords(-1);
  const char* text = lookahead->text();
  if (text[0] == '\n') return ICELexClass::authorWords(2);
  bool nameExpected = false;
  for (int32_t token : valid) nameExpected = nameExpected || ICELexClass::isName(token);
  if (nameExpected && ICELexClass::isReservedWord(lookahead->token())) {
    return std::string("the reserved word '") + text + "', which cannot be a name";
  }
  // The lexer reads a constant's name as a constant wherever it stands, so
  // a variable of the same name reads as a use of the constant.
  bool constantAccepted = false;
  for (int32_t token : valid) constantAccepted = constantAccepted || ICELexClass::isConstantName(token);
  if (nameExpected && !constantAccepted && ICELexClass::isConstantName(lookahead->token())) {
    return std::string("'") + text +
           "', the name of a constant (constants are named without regard to case): pick another name";
  }
  return std::string("'") + text + "'";
}

}  // namespace

int ICEYaccClass::error(uint32_t state, SSLexLexeme* lookahead) {
  std::vector<int32_t> valid = validTokens(state);
  bool parenExpected = false;
  // A name alone on a line: only "=" can follow it (or the "." of a member,
  // which every object allows).
  bool assignmentOnly = false;
  bool otherThanAssignment = false;
  for (int32_t token : valid) {
    parenExpected = parenExpected || token == kRightParenToken;
    assignmentOnly = assignmentOnly || token == kAssignToken;
    otherThanAssignment = otherThanAssignment || (token != kAssignToken && token != kDotToken);
  }
  assignmentOnly = assignmentOnly && !otherThanAssignment;
  const std::string expected = expectedWords(valid);
  const char* text = lookahead ? lookahead->text() : "";
  const bool lineEnd = text[0] == '\n';
  const std::string found = lineEnd ? "EOL" : text;
  const std::string foundText = foundWords(lookahead, valid);

  ICEParser* parser = ICEParser::getInstance();
  const char* fileName = parser->getSourceFileName();
  unsigned long line = lookahead ? lookahead->line() : 0;
  auto file = xarg("filename", fileName);
  auto where = xarg("line", line);
  // The arguments keep references: the texts stay in named variables.
  const char* foundChars = foundText.c_str();
  const char* expectedChars = expected.c_str();
  auto what = xarg("found", foundChars);
  XMsg message;
  if (parenExpected && found == "=") {
    message = XMsg("UNDECLARED_VARIABLE", file, what, where);
  } else if ((lineEnd && assignmentOnly) || mLexer.lineStartToken() == kSubNameToken) {
    // A name alone on its line, or a line that starts with a sub's name: a
    // sub run without call.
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
