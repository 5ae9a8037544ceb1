/*
 * Holds lexemes in a vector whose live slots run from mHead to just before mEnd; append adds at
 * the end and take empties the front.
 */
#include "language/parser/SSYaccLexemeCache.h"

SSYaccLexemeCache::SSYaccLexemeCache() : mSlots(kGrowth) {}

void SSYaccLexemeCache::append(SSLexLexeme* lexeme) {
  if (mEnd + 1 >= mSlots.size()) {
    if (mHead > 0) {
      // Reuses the consumed front before growing: a single lexeme in slot 30 moves to slot 0, and
      // the old slots drop their references.
      for (uint32_t i = 0; i < mUnconsumed; ++i) mSlots[i] = mSlots[mHead + i];
      for (uint32_t i = mUnconsumed; i < mEnd; ++i) mSlots[i] = nullptr;
      mHead = 0;
      mEnd = mUnconsumed;
    } else {
      mSlots.resize(mSlots.size() + kGrowth);
    }
  }
  mSlots[mEnd++] = lexeme;
  ++mUnconsumed;
}

SSRef<SSLexLexeme> SSYaccLexemeCache::take() {
  if (mUnconsumed == 0) return SSRef<SSLexLexeme>();
  SSRef<SSLexLexeme> lexeme = mSlots[mHead];
  mSlots[mHead] = nullptr;
  ++mHead;
  --mUnconsumed;
  if (mUnconsumed == 0) mHead = mEnd = 0;
  return lexeme;
}

SSLexLexeme* SSYaccLexemeCache::at(uint32_t index) const {
  if (index >= mUnconsumed) return nullptr;
  return mSlots[mHead + index].get();
}

void SSYaccLexemeCache::clear() {
  for (auto& slot : mSlots) slot = nullptr;
  mEnd = mHead = mUnconsumed = 0;
}
