#ifndef QV_TEMPLATE_LEXER_H
#define QV_TEMPLATE_LEXER_H

#include "template/OpcodeNode.h"
#include "template/Ref.h"
#include "template/Token.h"

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

namespace kint {

// The lexer's settings, changed only by the OPTIONS statement and never
// reset: they stay in force for every later line of every file.
struct LexerSettings {
  std::string mMacroFlag = "%";
  int mFlagStartColumn = 1;   // 1-based, first column the flag may start in
  int mFlagEndColumn = 10;    // last column the flag may occupy
  std::string mSubFlag = "&";
  std::string mSubParens = "()";
  std::string mSubDot = ".";
  bool mExplicitDecl = false;
};
LexerSettings& lexerSettings();
// Back to the defaults (a maintainer's and the tests' reset).
void resetLexerSettings();

// Reads the next physical line of the top file of the include stack and
// returns its kind (0 when no file is left).
int readLine();

// The current token; nextToken moves on (taking the lookahead when held).
Token& currentToken();
Token& nextToken();
// The text of the token after the current one.
const char* peekToken();
// Forgets the lookahead and makes the current token the end of input; done
// when a compilation or a list-file read begins.
void resetTokens();
// The lines (in file order) of the code tokens since the last resetTokens
// that were longer than a token holds and lost their end.
const std::vector<uint32_t>& cutTokenLines();

// Keyword matching, letter case ignored, on operators and identifiers.
bool acceptToken(const char* text);
const char* acceptAnyOf(std::initializer_list<const char*> texts);
void expectToken(const char* text);
void checkToken(const char* text);
void expectEnd(const char* word);
bool tokenIs(const char* text);

void resetSubstitution();

// The value a token stands for: nil, an integer, a string of bytes.
Ref tokenValue(const Token& token);

// Removes one leading and one trailing single quote and halves doubled ones.
char* unquoteText(char* text);
// The offset of the first occurrence of needle, letter case ignored, or -1.
long findNoCase(const char* haystack, const char* needle);

// " in file %s at line %u (around column %u)", or " at end of template file".
void writeLexerPosition(std::ostream& stream);

// The position of the current token, for the opcodes of its statement.
SourcePosition tokenPosition(const Token& token);

}  // namespace kint

#endif
