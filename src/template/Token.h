#ifndef QV_TEMPLATE_TOKEN_H
#define QV_TEMPLATE_TOKEN_H

#include <cstddef>
#include <cstdint>

namespace kint {

class FileDict;

enum TokenKind : uint8_t {
  TokenEnd = 0,           // end of input
  TokenTargetLine = 1,    // a text line without substitutions, with its line feed
  TokenTextSegment = 2,   // literal text around substitutions
  TokenSubstitution = 3,  // the substitution flag
  TokenOperator = 4,      // one or two punctuation characters
  TokenNumber = 5,        // decimal digits or x'...'
  TokenIdentifier = 6,
  TokenString = 7,        // the characters between the quotes
  TokenHexString = 8,     // the hex digits between x" and "
};

// A token keeps at most 99 characters.
constexpr size_t kTokenSize = 100;
constexpr size_t kTokenMaxLength = kTokenSize - 1;

struct Token {
  char mText[kTokenSize];
  uint8_t mKind;  // 4 bits; 9 to 15 are never made
  FileDict* mFile;
  uint32_t mLine;
  long mLineOffset;  // byte offset in the file of the start of the line
};

}  // namespace kint

#endif
