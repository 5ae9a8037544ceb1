#ifndef QV_LANGUAGE_PARSER_SSLEX_H
#define QV_LANGUAGE_PARSER_SSLEX_H

#include "language/parser/SSLexConsumer.h"
#include "language/parser/SSLexExpressionList.h"
#include "language/parser/SSLifo.h"

#include <cstdint>
#include <memory>

class SSLexLexeme;
class SSLexTable;

// The table-driven scanner: the longest match of the active expression list
// becomes a lexeme. Tokens may push, pop or replace the active list, which
// is how a string switches the scanner into its own mode and back.
class SSLex {
public:
  static constexpr uint32_t kListStackSize = 32;

  // Loads the lexer table and opens the source; if a step fails, what was
  // built is freed and the exception passes on.
  SSLex(const char* sourcePath, const char* tablePath);
  SSLex(const SSLex&) = delete;
  SSLex& operator=(const SSLex&) = delete;

  // Text that reaches no accepting state; the default raises error 5.
  virtual SSLexLexeme* invalidToken(SSLexConsumer& consumer);
  virtual const char* tokenToString(int32_t token);
  // Ignorable text (white space, comments); the default skips it.
  virtual SSLexLexeme* ignoreToken(SSLexConsumer& consumer, int32_t token, const SSLexMark& end);
  // A recognised lexeme; the default makes it from the mark to the end.
  virtual SSLexLexeme* completeLexeme(SSLexConsumer& consumer, int32_t token, const SSLexMark& end);
  virtual void findKeyword(SSLexLexeme& lexeme, uint32_t table);
  virtual ~SSLex();

  // The next lexeme, handed over with count 0, or none at the end of input.
  SSLexLexeme* nextLexeme();

  SSLexConsumer* getConsumer() const { return mConsumer.get(); }
  SSLexTable* getTable() const { return mTable.get(); }
  uint32_t lexemeCount() const { return mLexemeCount; }

private:
  void applyStackAction(const SSLexExpressionList::Record& record);
  void pushList(uint32_t index);

  std::unique_ptr<SSLexTable> mTable;
  int32_t mState = 0;
  std::unique_ptr<SSLexConsumer> mConsumer;
  uint32_t mLexemeCount = 0;
  SSLexExpressionList* mList = nullptr;
  SSLifo<SSLexExpressionList*> mListStack;
};

#endif
