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

// A standard allocator over tagged blocks, for the containers of the
// interpreter (the template stack, the sort buffer): their memory is named
// like every other block.
template <class T>
class TaggedAllocator {
public:
  using value_type = T;
  explicit TaggedAllocator(const char* tag) : mTag(tag) {}
  template <class U>
  TaggedAllocator(const TaggedAllocator<U>& other) : mTag(other.tag()) {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocBlock(n * sizeof(T), mTag)); }
  void deallocate(T* block, std::size_t n) { freeBlock(block, n * sizeof(T), mTag); }
  const char* tag() const { return mTag; }
  template <class U>
  bool operator==(const TaggedAllocator<U>& other) const { return mTag == other.tag(); }
  template <class U>
  bool operator!=(const TaggedAllocator<U>& other) const { return mTag != other.tag(); }

private:
  const char* mTag;
};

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
