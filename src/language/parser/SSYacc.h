#ifndef QV_LANGUAGE_PARSER_SSYACC_H
#define QV_LANGUAGE_PARSER_SSYACC_H

#include "language/parser/SSLexLexeme.h"
#include "language/parser/SSLifo.h"
#include "language/parser/SSRef.h"
#include "language/parser/SSYaccLexemeCache.h"
#include "language/parser/SSYaccStackElement.h"
#include "language/parser/SSYaccTable.h"

#include <cstdint>
#include <memory>
#include <vector>

class SSLex;

// The table-driven LALR parser. It pulls lexemes from a lexer, keeps a stack
// of elements and calls a hook for every shift, reduce and error; a grammar
// derives from it and supplies the reduce actions. Conflicts that one token
// cannot settle are decided by the table's lookahead lists.
class SSYacc {
public:
  static constexpr uint32_t kStackSize = 64;

  enum class Action { Shift = 0, Error = 1, Reduce = 2, Accept = 3, Conflict = 4 };

  // Loads the parse table; a failure passes the exception on.
  explicit SSYacc(const char* tablePath);
  SSYacc(const SSYacc&) = delete;
  SSYacc& operator=(const SSYacc&) = delete;

  // The parse result; the default says whether an error action was taken.
  virtual int accept();
  virtual SSLexLexeme* nextLexeme();
  // A new stack element, handed over with count 0.
  virtual SSYaccStackElement* newStackElement();
  virtual SSYaccStackElement* shift(SSLexLexeme* lexeme);
  // Called for each lexeme taken from the read-ahead cache; nonzero stops.
  virtual int cachedLexeme(SSLexLexeme* lexeme);
  // A syntax error; nonzero stops, zero resumes with the action left. The
  // default is the error-token recovery.
  virtual int error(uint32_t state, SSLexLexeme* lookahead);
  // Runs the action of a production and returns the element for its left
  // side, or none to stop.
  virtual SSYaccStackElement* reduce(uint32_t production, uint32_t length) = 0;
  virtual int conflictError(uint32_t state, SSLexLexeme* lookahead, SSLexLexeme* readAhead);
  virtual ~SSYacc();

  void setLex(SSLex* lexer) { mLex = lexer; }
  SSLex* getLex() const { return mLex; }
  // Back to state 0 with a fresh bottom element made by newStackElement.
  void reset();
  // 0 when the input was accepted without an error action, 1 otherwise.
  int parse();

  // During reduce: the element of right-hand-side symbol index (0 = left).
  SSYaccStackElement* elementFromProduction(uint32_t index) const;
  // The token numbers of a state's actions, in row order (error 35 for a
  // state not in the table).
  std::vector<int32_t> validTokens(uint32_t state) const;
  // The standard recovery after a syntax error: skip to a synchronising
  // token, unwind to a state that takes the error token, push "%error".
  int errorTokenRecovery();

  bool errorSeen() const { return mErrorSeen; }
  uint32_t currentState() const { return mState; }
  SSLexLexeme* lookahead() const { return mLookahead.get(); }
  SSYaccStackElement* acceptedElement() const { return mAccepted.get(); }
  SSYaccStackElement* currentElement() const { return mCurrent.get(); }
  const SSYaccTable* getTable() const { return mTable.get(); }
  uint32_t stackDepth() const { return mStack.count(); }

private:
  static uint32_t tokenOf(const SSLexLexeme* lexeme) { return uint32_t(lexeme->parserToken()); }

  // Takes the next lookahead; true when a hook stopped the parse.
  bool fetchLookahead(bool lookUpAction);
  void lookUpAction(uint32_t state, uint32_t token);
  void gotoOn(uint32_t symbol);
  bool resolveConflict();
  SSLexLexeme* readAhead();
  void push(SSYaccStackElement* element);
  void popOne();

  SSLex* mLex = nullptr;
  uint32_t mLookaheadList = 0;
  std::unique_ptr<SSYaccTable> mTable;
  bool mErrorSeen = false;
  uint32_t mState = 0;
  SSRef<SSLexLexeme> mLookahead;
  bool mEndOfInput = false;
  uint32_t mProduction = 0;
  uint32_t mProductionLength = 0;
  uint32_t mLeftSide = 0;
  SSRef<SSLexLexeme> mReadAhead;
  int32_t mReadAheadIndex = 0;
  SSYaccLexemeCache mCache;
  SSLifo<SSRef<SSYaccStackElement>> mStack;
  Action mAction = Action::Error;
  SSRef<SSLexLexeme> mEndLexeme;
  SSRef<SSYaccStackElement> mCurrent;
  SSRef<SSYaccStackElement> mAccepted;
};

#endif
