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
  // After a dot only the object's class (the innermost scope, which the
  // member prefix opened) and its base classes are searched.
  SSLexLexeme* completeLexeme(SSLexConsumer& consumer, int32_t token, const SSLexMark& end) override;
  // The grammar's name of a token number ("EOL", "ID", "(", ...);
  // "SSLexTokenNotFound" for a number the grammar does not use.
  static const char* tokenName(int32_t token);
  // The same token as an author reads it in an error message ("the end of
  // the line", "a sub name", "'('", "'end'"); tokenName's text for a number
  // the table lacks.
  static const char* authorWords(int32_t token);
  // Whether the token is a reserved word of the language (a keyword, a
  // type, a built-in function's name or a word operator such as "mod").
  static bool isReservedWord(int32_t token);
  // Whether the token is one of the kinds of name (a new name, a local
  // variable, a sub, a class, ...).
  static bool isName(int32_t token);
  // Whether the token is the name of a constant declared with const.
  static bool isConstantName(int32_t token);

  // The token that opened the line of the last lexeme (after lookup).
  int32_t lineStartToken() const { return mLineStart; }

private:
  int32_t mLastToken = 0;
  int32_t mLineStart = 0;
};

#endif
