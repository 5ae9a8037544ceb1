#ifndef QV_LANGUAGE_PARSER_ICELEXCLASS_H
#define QV_LANGUAGE_PARSER_ICELEXCLASS_H

#include "language/parser/SSLex.h"

#include <cstdint>

// The lexer of the ICE grammar over one source file and the lexer table.
class ICELexClass : public SSLex {
public:
  ICELexClass(const char* sourcePath, const char* tablePath) : SSLex(sourcePath, tablePath) {}
  ~ICELexClass() override;

  const char* tokenToString(int32_t token) override { return tokenName(token); }
  // The grammar's name of a token number ("EOL", "ID", "(", ...);
  // "SSLexTokenNotFound" for a number the grammar does not use.
  static const char* tokenName(int32_t token);
};

#endif
