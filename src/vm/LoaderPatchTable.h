#ifndef QV_VM_LOADERPATCHTABLE_H
#define QV_VM_LOADERPATCHTABLE_H

#include "assets/ChuffObj.h"

#include <cstdint>
#include <vector>

// The operands of one kind (method IDs or field IDs) that the patch pass of
// a load may rewrite: where each 16-bit operand is in the byte code, and the
// file-local class number whose IDs it names. Filled by the PT chunks.
class LoaderPatchTable : public ChuffObj {
public:
  struct Entry {
    uint32_t mOffset;  // of a 16-bit little-endian operand in the code
    uint32_t mClass;   // file-local class number (16 bits)
  };

  ~LoaderPatchTable() override;

  void add(uint32_t offset, uint32_t classID) { mEntries.push_back(Entry{offset, classID}); }
  const std::vector<Entry>& entries() const { return mEntries; }

private:
  std::vector<Entry> mEntries;
};

#endif
