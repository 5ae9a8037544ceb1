#ifndef QV_LANGUAGE_PARSER_ICEYACCCLASS_H
#define QV_LANGUAGE_PARSER_ICEYACCCLASS_H

#include "language/parser/ICELexClass.h"
#include "language/parser/SSYacc.h"

#include <cstdint>
#include <string>

class ICEYaccStackElement;
class XMsg;

// Clears what the grammar actions keep from one parsed file to the next:
// the open scopes and statements and the file's named constants.
void resetGrammarState();

// The parser of the ICE grammar over one source file, with its own lexer.
// Each reduction runs the action of its production (declarations,
// statements, expressions, operands; see the *Actions classes), which
// builds the symbols and the syntax tree on the parser stack. Its error
// hook reports the parser's own syntax errors with the expected tokens and
// recovers.
class ICEYaccClass : public SSYacc {
public:
  ICEYaccClass(const char* sourcePath, const char* lexerTablePath, const char* parserTablePath);
  ~ICEYaccClass() override;

  SSYaccStackElement* newStackElement() override;
  SSYaccStackElement* reduce(uint32_t production, uint32_t length) override;
  int error(uint32_t state, SSLexLexeme* lookahead) override;

  // For the actions, during a reduction. The element of right-hand-side
  // symbol index, counted from 0; none outside the right-hand side.
  ICEYaccStackElement* element(uint32_t index) const;
  // The element the reduction hands to its left side; none until set.
  ICEYaccStackElement* result() const { return mResult; }
  // Makes the element of symbol index the result and returns it.
  ICEYaccStackElement* takeResult(uint32_t index);
  // A semantic error at the result's lexeme: the compilation goes on until
  // the error limit, or ends at once when fatal (CompilerError).
  void reportError(const XMsg& message);
  void reportFatalError(const XMsg& message);

private:
  ICELexClass mLexer;
  ICEYaccStackElement* mResult = nullptr;
  uint32_t mLength = 0;
};

#endif
