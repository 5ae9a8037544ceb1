#ifndef QV_LANGUAGE_PARSER_SSYACCLEXEMECACHE_H
#define QV_LANGUAGE_PARSER_SSYACCLEXEMECACHE_H

#include "language/parser/SSLexLexeme.h"
#include "language/parser/SSRef.h"

#include <cstdint>
#include <vector>

// The lexemes read ahead while a conflict is settled, in input order. They
// come back as lookaheads before the lexer is asked again.
class SSYaccLexemeCache {
public:
  static constexpr uint32_t kGrowth = 32;

  SSYaccLexemeCache();

  void append(SSLexLexeme* lexeme);
  // Removes and returns the oldest unconsumed lexeme (none when empty).
  SSRef<SSLexLexeme> take();
  // The unconsumed lexeme at index (0 = oldest), or none.
  SSLexLexeme* at(uint32_t index) const;
  uint32_t unconsumed() const { return mUnconsumed; }
  void clear();

private:
  uint32_t mEnd = 0;
  uint32_t mHead = 0;
  uint32_t mUnconsumed = 0;
  std::vector<SSRef<SSLexLexeme>> mSlots;
};

#endif
