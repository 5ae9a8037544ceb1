#ifndef QV_LANGUAGE_SYNTAXERRORS_H
#define QV_LANGUAGE_SYNTAXERRORS_H

#include "util/XMsg.h"

#include <string>

class SSLexLexeme;

// Errors that most grammar actions report let the parse go on until this
// many have been counted in the compilation; the next report ends it.
constexpr int kGrammarErrorLimit = 10;
// Errors after which the parse cannot go on end it at once.
constexpr int kFatalErrorLimit = 0;

// The message "SYNTAX_ERROR" for an error found at the lexeme (none: no
// position), with the error text, written with a line end to the parser's
// error stream.
XMsg makeSyntaxError(const SSLexLexeme* lexeme, const char* errorText);

// Counts one error of the grammar actions and writes its SYNTAX_ERROR line;
// when the count before it had reached the limit, throws CompilerError with
// that message.
void reportGrammarError(const SSLexLexeme* lexeme, int limit, const std::string& errorText);

#endif
