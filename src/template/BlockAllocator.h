#ifndef QV_TEMPLATE_BLOCKALLOCATOR_H
#define QV_TEMPLATE_BLOCKALLOCATOR_H

#include <cstddef>

namespace kint {

// Every block the template language allocates names its purpose with a short
// tag ("OBJECT", "OPCODE", "FSTACK", ...). The tag appears in the message when
// memory runs out, and is given again when the block is released.
// A block that cannot be had is the fatal error " trying to allocate
// <size>-byte <tag> block".
void* allocBlock(size_t size, const char* tag);
void freeBlock(void* block, size_t size, const char* tag);

// Writes the same fatal error for memory that ran out elsewhere (the
// standard library's std::bad_alloc), where no size or tag is known, and
// returns: for the embedding interface, which lets no exception out.
void reportOutOfMemory();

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
