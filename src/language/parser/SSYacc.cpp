/*
 * Runs a shift-reduce parse from table rows. lookUpAction turns a state and a token into mAction,
 * which parse carries out in a loop: a shift pushes an element and fetches the next lookahead,
 * while a reduce replaces the right side with one element and looks up again with the same
 * lookahead. A conflict reads further lexemes into mCache, and fetchLookahead drains that cache
 * before it asks the lexer. Call setLex before parse, and reset before a second parse.
 */
#include "language/parser/SSYacc.h"

#include "language/parser/SSException.h"
#include "language/parser/SSLex.h"
#include "language/parser/SSSetArray.h"

using namespace sstable;

namespace {
const char kEndText[] = "eof";
const char kErrorText[] = "%error";
constexpr uint32_t kNoPosition = 0xFFFFFFFF;
}  // namespace

SSYacc::SSYacc(const char* tablePath) : mStack(kStackSize, kStackSize) {
  mTable = std::make_unique<SSYaccTable>(tablePath);
  mEndLexeme = SSLexLexeme::create(kEndText, sizeof kEndText - 1, kTokenEndOfInput, kNoPosition, kNoPosition, 0);
  // Virtual dispatch does not reach a derived class during construction, so this bottom element is
  // a plain one; reset replaces it through the override.
  push(SSYacc::newStackElement());
}

SSYacc::~SSYacc() = default;

int SSYacc::accept() { return mErrorSeen ? 1 : 0; }

SSLexLexeme* SSYacc::nextLexeme() {
  if (!mLex) SSException::raise(sserror::kYaccNoLexer, "SSYacc0110e: setLex missing, required");
  return mLex->nextLexeme();
}

SSYaccStackElement* SSYacc::newStackElement() {
  SSYaccStackElement* element = new SSYaccStackElement();
  element->handOver();
  return element;
}

SSYaccStackElement* SSYacc::shift(SSLexLexeme*) { return newStackElement(); }

int SSYacc::cachedLexeme(SSLexLexeme*) { return 0; }

int SSYacc::error(uint32_t, SSLexLexeme*) { return errorTokenRecovery(); }

int SSYacc::conflictError(uint32_t state, SSLexLexeme* lookahead, SSLexLexeme*) {
  return error(state, lookahead);
}

// Leaves the table and the lexer alone. With mEndOfInput still set and nothing cached, the next
// fetch would raise the past-eof error.
void SSYacc::reset() {
  mState = 0;
  mErrorSeen = false;
  mEndOfInput = false;
  mLookahead = nullptr;
  mReadAhead = nullptr;
  mReadAheadIndex = 0;
  mCache.clear();
  mCurrent = nullptr;
  mAccepted = nullptr;
  mStack.clear();
  push(newStackElement());
}

void SSYacc::push(SSYaccStackElement* element) { mStack.push(SSRef<SSYaccStackElement>(element)); }

void SSYacc::popOne() { mStack.pop(); }

int SSYacc::parse() {
  if (!mTable) SSException::raise(sserror::kYaccNoTable, "SSYacc0109e: setTable missing, required");
  if (fetchLookahead(true)) return 1;
  for (;;) {
    switch (mAction) {
      case Action::Shift: {
        SSYaccStackElement* element = shift(mLookahead.get());
        if (!element) return 1;
        mCurrent = element;
        element->setLexeme(mLookahead.get());
        // lookUpAction has already moved mState to the shift target, so the element records the
        // state entered by shifting it.
        element->setState(mState);
        push(element);
        if (fetchLookahead(true)) return 1;
        break;
      }
      case Action::Reduce: {
        SSYaccStackElement* element = reduce(mProduction, mProductionLength);
        if (!element) return 1;
        mCurrent = element;  // holds the element while its right side is popped
        for (uint32_t i = 0; i < mProductionLength; ++i) popOne();
        // The goto starts from the state uncovered by the pops: with states 0 4 7 on the stack,
        // length 2 uncovers 0, and length 0 stays at 7.
        mState = mStack.top()->state();
        gotoOn(mLeftSide);
        element->setState(mState);
        push(element);
        lookUpAction(mState, tokenOf(mLookahead.get()));
        break;
      }
      case Action::Error:
        mErrorSeen = true;
        if (error(mState, mLookahead.get())) return 1;
        break;
      case Action::Accept:
        mAccepted = mCurrent;
        return accept();
      case Action::Conflict:
        if (resolveConflict()) return 1;
        break;
    }
  }
}

bool SSYacc::fetchLookahead(bool lookUp) {
  // The cache goes first, even after the end of input: a conflict may have read up to the end
  // lexeme, and those lexemes are still due as lookaheads.
  if (mCache.unconsumed() > 0) {
    mLookahead = mCache.take();
    if (cachedLexeme(mLookahead.get())) return true;
  } else {
    if (mEndOfInput) SSException::raise(sserror::kYaccPastEof, "SSYacc0103e: Attempted read past eof");
    SSLexLexeme* lexeme = nextLexeme();
    if (!lexeme) {
      mEndOfInput = true;
      mLookahead = mEndLexeme;
    } else {
      mLookahead = lexeme;
    }
  }
  if (lookUp) lookUpAction(mState, tokenOf(mLookahead.get()));
  return false;
}

// Takes the first entry for the token and tests its kind bits in a fixed order. The word
// 0x40000005 is a shift to state 5 and changes mState at once; the other kinds leave mState alone.
// A token without an entry gives Error.
void SSYacc::lookUpAction(uint32_t state, uint32_t token) {
  const SSYaccTable::Row& row = mTable->row(state);
  for (uint32_t i = 0; i < row.actionCount; ++i) {
    if (row.actionToken(i) != token) continue;
    const uint32_t word = row.actionWord(i);
    const uint32_t value = word & kActValueMask;
    if (word & kActShift) {
      mAction = Action::Shift;
      mState = value;
    } else if (word & kActReduce) {
      mAction = Action::Reduce;
      mProduction = value;
      mProductionLength = mTable->productionLength(value);
      mLeftSide = mTable->productionSymbol(value);
    } else if (word & kActAccept) {
      mAction = Action::Accept;
    } else if (word & kActConflict) {
      mAction = Action::Conflict;
      mLookaheadList = value;
    } else {
      mAction = Action::Error;
    }
    return;
  }
  mAction = Action::Error;
}

void SSYacc::gotoOn(uint32_t symbol) {
  const SSYaccTable::Row& row = mTable->row(mState);
  for (uint32_t i = 0; i < row.gotoCount; ++i) {
    if (row.gotoSymbol(i) == symbol) {
      mState = row.gotoWord(i) & kActValueMask;
      return;
    }
  }
  SSException::raise(sserror::kYaccGoto, "SSYacc0107e: Invalid goto on %ld", long(symbol));
}

// Walks the lexemes that an earlier conflict left in the cache, then sets the index to -1 and
// appends new ones from the lexer. Starting with the lexer would skip pending input.
SSLexLexeme* SSYacc::readAhead() {
  if (mReadAheadIndex >= 0) {
    if (SSLexLexeme* cached = mCache.at(uint32_t(mReadAheadIndex))) {
      ++mReadAheadIndex;
      return cached;
    }
    mReadAheadIndex = -1;
  }
  // Nothing lies beyond the end of the input; a list that asks for more
  // would read the end-of-input lexeme forever.
  if (mEndOfInput) SSException::raise(sserror::kYaccPastEof, "SSYacc0103e: Attempted read past eof");
  SSLexLexeme* lexeme = nextLexeme();
  if (!lexeme) {
    mEndOfInput = true;
    lexeme = mEndLexeme.get();
  }
  mCache.append(lexeme);
  return lexeme;
}

bool SSYacc::resolveConflict() {
  const SSLexExpressionList& list = mTable->lookaheadList(mLookaheadList);
  mReadAheadIndex = 0;
  mReadAhead = nullptr;
  // The list starts in its own state 0 with the present lookahead, and a decision needs at least
  // one lexeme more. If the lookahead is A and the decision falls after B and C, both stay cached
  // and come back in order once A is shifted.
  int32_t state = list.transition(0, tokenOf(mLookahead.get()));
  for (;;) {
    if (state < 0) {
      mErrorSeen = true;
      mAction = Action::Error;
      return conflictError(mState, mLookahead.get(), mReadAhead.get()) != 0;
    }
    mReadAhead = readAhead();
    state = list.transition(uint32_t(state), tokenOf(mReadAhead.get()));
    // Goes back to the loop head, where the negative state is reported as an error.
    if (state < 0) continue;
    const SSLexExpressionList::Record& decision = list.stateRecord(uint32_t(state));
    if (!(decision.flags & kFlagAccept)) continue;
    if (decision.flags & kFlagReduce) {
      mAction = Action::Reduce;
      mProduction = decision.token;
      mProductionLength = mTable->productionLength(decision.token);
      mLeftSide = mTable->productionSymbol(decision.token);
    } else {
      mAction = Action::Shift;
      mState = decision.token;
    }
    return false;
  }
}

int SSYacc::errorTokenRecovery() {
  const uint32_t states = mTable->stateCount();
  SSSetArray sync;
  // Gathers from the whole stack, because the unwinding below may stop at any depth.
  for (uint32_t depth = 0; depth < mStack.count(); ++depth) {
    const uint32_t state = mStack.at(depth)->state();
    if (state >= states) continue;
    const SSYaccTable::Row& row = mTable->row(state);
    if (row.flags & (kRowSyncMarked | kRowSyncAll)) {
      for (uint32_t i = 0; i < row.actionCount; ++i) {
        if ((row.flags & kRowSyncAll) || (row.actionWord(i) & kActSync)) sync.insert(row.actionToken(i));
      }
    }
    if (row.hasError()) {
      const SSYaccTable::Row& target = mTable->row(row.errorState);
      for (uint32_t i = 0; i < target.actionCount; ++i) sync.insert(target.actionToken(i));
    }
  }
  if (sync.count() == 0) {
    SSException::raise(sserror::kYaccNoSyncToken, "SSYacc0105e: Error token failed, no valid token");
  }

  // No action is looked up while discarding: the state to resume in is known only after unwinding,
  // and a shift found here would move mState away from the stack top.
  while (!sync.contains(tokenOf(mLookahead.get()))) {
    if (fetchLookahead(false)) SSException::raise(sserror::kYaccSyncEof, "SSYacc0106e: Error token failed, eof");
  }

  const uint32_t token = tokenOf(mLookahead.get());
  for (;;) {
    const SSYaccTable::Row& row = mTable->row(mState);
    if (row.hasError()) {
      lookUpAction(row.errorState, token);
      if (mAction != Action::Error) {
        SSLexLexeme* marker = SSLexLexeme::create(kErrorText, sizeof kErrorText - 1, kTokenError, 0, 0, 0);
        SSYaccStackElement* element = newStackElement();
        element->setLexeme(marker);
        // The marker gets the error state itself, because lookUpAction may already have set mState
        // to the shift target beyond it.
        element->setState(row.errorState);
        mCurrent = element;
        push(element);
        return 0;
      }
    }
    if (row.flags & kRowSyncAll) {
      lookUpAction(mState, token);
      if (mAction != Action::Error) return 0;
    } else if (row.flags & kRowSyncMarked) {
      for (uint32_t i = 0; i < row.actionCount; ++i) {
        if (row.actionToken(i) == token) {
          lookUpAction(mState, token);
          return 0;
        }
      }
    }
    popOne();
    mState = mStack.top()->state();
  }
}

// Depth counts from the stack top, so with length 3, index 0 is depth 2 and index 2 is depth 0.
// This holds only inside reduce, before parse pops the right side. An index past the length wraps
// depth round, but the first test rejects it.
SSYaccStackElement* SSYacc::elementFromProduction(uint32_t index) const {
  const uint32_t depth = mProductionLength - index - 1;
  if (index >= mProductionLength || depth >= mStack.count()) {
    SSException::raise(sserror::kYaccElementIndex, "SSYacc0108e: Invalid index on elementFromProduction, %ld",
                       long(index));
  }
  return mStack.at(depth).get();
}

std::vector<int32_t> SSYacc::validTokens(uint32_t state) const {
  if (state >= mTable->stateCount()) {
    SSException::raise(sserror::kYaccState, "SSYacc0114e: Invalid state specified, %ld", long(state));
  }
  const SSYaccTable::Row& row = mTable->row(state);
  std::vector<int32_t> tokens;
  tokens.reserve(row.actionCount);
  // The cast back to signed makes the end-of-input token come out as -1 instead of 0xFFFFFFFF.
  for (uint32_t i = 0; i < row.actionCount; ++i) tokens.push_back(int32_t(row.actionToken(i)));
  return tokens;
}
