/*
 * Writes the search path, the instruction bytes and the patch tables as chunk bodies. Patch
 * offsets are stored as distances from the entry before, starting from 0, so entry order matters.
 */
#include "assets/VmfCodeWriters.h"

#include "assets/ChuffField.h"

VmfCode::~VmfCode() = default;
PathWriter::~PathWriter() = default;
BytecodeStream::~BytecodeStream() = default;
PatchTableWriter::~PatchTableWriter() = default;

bool PathWriter::writeBody(ChuffOStream& out) {
  ChuffString16(mPath).write(out);
  return true;
}

std::string PathWriter::chunkType() const { return "SP"; }

bool BytecodeStream::writeBody(ChuffOStream& out) {
  for (size_t i = 0; i < mCode.instructionCount(); ++i) {
    if (!mCode.writeInstruction(i, out)) return false;
  }
  return true;
}

std::string BytecodeStream::chunkType() const { return "CD"; }

bool PatchTableWriter::writeBody(ChuffOStream& out) {
  ChuffU16(mTable.mType).write(out);
  uint32_t previous = 0;
  for (const VmfPatchTable::Entry& entry : mTable.mEntries) {
    // The unsigned subtraction below would wrap for a smaller offset; an equal one passes with
    // distance 0.
    if (entry.mOffset < previous) return false;
    uint32_t distance = entry.mOffset - previous;
    // After an entry at 10, one at 70000 is 69990 away: one pair (65535, 0), then distance 4455.
    while (distance >= kEscape) {
      ChuffU16(kEscape).write(out);
      ChuffU16(0).write(out);
      distance -= kEscape;
    }
    ChuffU16(static_cast<uint16_t>(distance)).write(out);
    ChuffU16(entry.mValue).write(out);
    previous = entry.mOffset;
  }
  return true;
}

std::string PatchTableWriter::chunkType() const { return "PT"; }
