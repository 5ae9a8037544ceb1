/*
 * Builds and writes syntax errors, and counts them to decide whether parsing goes on. Both
 * functions use the parser instance for the file name, stream and count.
 */
#include "language/SyntaxErrors.h"

#include "language/CompilerError.h"
#include "language/ICEParser.h"
#include "language/parser/SSLexLexeme.h"

XMsg makeSyntaxError(const SSLexLexeme* lexeme, const char* errorText) {
  ICEParser* parser = ICEParser::getInstance();
  const char* fileName = parser->getSourceFileName();
  const char* text = errorText ? errorText : "";
  const char* near = lexeme ? lexeme->text() : "";
  unsigned long line = lexeme ? lexeme->line() : 0;
  XMsg message("SYNTAX_ERROR", xarg("filename", fileName), xarg("errortext", text), xarg("near", near),
               xarg("line", line));
  parser->getErrorStream() << message.str() << "\n";
  return message;
}

// Starting from a count of 0, limit 10 lets ten reports return and the eleventh throw; limit 0
// throws at once. The message is written before the throw.
void reportGrammarError(const SSLexLexeme* lexeme, int limit, const std::string& errorText) {
  ICEParser* parser = ICEParser::getInstance();
  int counted = parser->getErrorCount();
  parser->setErrorCount(counted + 1);
  XMsg message = makeSyntaxError(lexeme, errorText.c_str());
  if (counted >= limit) throw CompilerError(message);
}
