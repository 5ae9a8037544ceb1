#ifndef QV_LANGUAGE_PARSER_ICELEXCLASS_H
#define QV_LANGUAGE_PARSER_ICELEXCLASS_H

#include "language/parser/SSLex.h"

#include <cstdint>

// The lexer of the ICE grammar over one source file and the lexer table.
// Identifiers are told apart by what they name, so the grammar can.
class ICELexClass : public SSLex {
public:
  ICELexClass(const char* sourcePath, const char* tablePath) : SSLex(sourcePath, tablePath) {}
  ~ICELexClass() override;

  const char* tokenToString(int32_t token) override { return tokenName(token); }
  // An identifier that names a symbol in scope, or a constant of the file,
  // takes the symbol's kind as its token (LocalID, VarID, SubID, ...).
  // After a dot the object's class (the innermost scope, which the member
  // prefix opened) and its base classes are searched, then the constants.
  SSLexLexeme* completeLexeme(SSLexConsumer& consumer, int32_t token, const SSLexMark& end) override;
  // The grammar's name of a token number ("EOL", "ID", "(", ...);
  // "SSLexTokenNotFound" for a number the grammar does not use.
  static const char* tokenName(int32_t token);

private:
  int32_t mLastToken = 0;
};

#endif
