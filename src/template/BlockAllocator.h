#ifndef QV_TEMPLATE_BLOCKALLOCATOR_H
#define QV_TEMPLATE_BLOCKALLOCATOR_H

#include <cstddef>

namespace kint {

// Every block the template language allocates names its purpose with a short
// tag ("OBJECT", "OPCODE", "FSTACK", ...). The tag appears in the message when
// memory runs out, and is given again when the block is released.
void* allocBlock(size_t size, const char* tag);
void freeBlock(void* block, size_t size, const char* tag);

// Terminated copies of texts in blocks of their own.
char* dupString(const char* text, const char* tag);
char* dupStringN(const char* bytes, size_t length, const char* tag);
void freeString(char* text, const char* tag);

// Owns one terminated copy made by dupString/dupStringN (or get_cstrval) and
// frees it with its tag, also when an error leaves the scope.
class BlockString {
public:
  BlockString(char* text, const char* tag) : mText(text), mTag(tag) {}
  ~BlockString() { freeString(mText, mTag); }
  BlockString(const BlockString&) = delete;
  BlockString& operator=(const BlockString&) = delete;
  const char* get() const { return mText; }

private:
  char* mText;
  const char* mTag;
};

}  // namespace kint

#endif
