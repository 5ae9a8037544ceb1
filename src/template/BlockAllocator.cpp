/*
 * Allocates, copies and frees blocks over malloc and free, raising the interpreter's error when
 * memory runs out.
 */
#include "template/BlockAllocator.h"

#include "template/ErrorReport.h"
#include "template/KintError.h"

#include <cstdlib>
#include <cstring>

namespace kint {

void* allocBlock(size_t size, const char* tag) {
  // malloc(0) may return null, which the check below would take for a failure.
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) {
    error(" trying to allocate %u-byte %s block", size, tag);
  }
  return block;
}

void reportOutOfMemory() {
  // The KintError ends here, so the caller gets control back.
  try {
    error(" trying to allocate memory: out of memory");
  } catch (const KintError&) {
  }
}

void freeBlock(void* block, size_t /*size*/, const char* /*tag*/) {
  std::free(block);
}

char* dupString(const char* text, const char* tag) {
  return dupStringN(text, std::strlen(text), tag);
}

char* dupStringN(const char* bytes, size_t length, const char* tag) {
  char* copy = static_cast<char*>(allocBlock(length + 1, tag));
  // With length 0, bytes may be null, which memcpy doesn't allow.
  if (length != 0) std::memcpy(copy, bytes, length);
  copy[length] = '\0';
  return copy;
}

void freeString(char* text, const char* tag) {
  if (text != nullptr) freeBlock(text, std::strlen(text) + 1, tag);
}

}  // namespace kint
