#ifndef QV_VM_PATCHTABLEREADER_H
#define QV_VM_PATCHTABLEREADER_H

#include "vm/LoaderPatchTable.h"
#include "assets/VMFChunkReader.h"

#include <cstddef>
#include <string>

// PT: a 16-bit kind (0 method-ID operands, 1 field-ID operands), then pairs
// of a 16-bit offset increment and a 16-bit file-local class number; the
// operand's offset is the running sum of the increments, and a pair with
// class 0 only moves the offset. Appends to the table of its kind; other
// kinds are ignored.
class PatchTableReader : public VMFChunkReader {
public:
  static constexpr size_t kTableCount = 2;

  PatchTableReader(ChuffReader& reader, LoaderPatchTable* tables) : VMFChunkReader(reader, "PT"), mTables(tables) {}
  ~PatchTableReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

private:
  LoaderPatchTable* mTables;  // kTableCount tables, indexed by kind
};

#endif
