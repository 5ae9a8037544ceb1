#ifndef QV_ASSETS_VMFCODEWRITERS_H
#define QV_ASSETS_VMFCODEWRITERS_H

#include "assets/ChuffChunkWriter.h"
#include "assets/VmfRecords.h"

#include <string>

// Chunk writers for the class search path (SP), the byte code (CD) and the
// patch tables (PT) of a compiled-class file.

// SP: the search path with a 16-bit length.
class PathWriter : public ChuffChunkWriter {
public:
  PathWriter(Chuff& chuff, const std::string& searchPath) : ChuffChunkWriter(chuff), mPath(searchPath) {}
  ~PathWriter() override;
  bool writeBody(ChuffOStream& out) override;
  std::string chunkType() const override;

private:
  std::string mPath;
};

// CD: every instruction's bytes in order, nothing between them.
class BytecodeStream : public ChuffChunkWriter {
public:
  BytecodeStream(Chuff& chuff, const VmfCode& code) : ChuffChunkWriter(chuff), mCode(code) {}
  ~BytecodeStream() override;
  // False at the first instruction that cannot be encoded.
  bool writeBody(ChuffOStream& out) override;
  std::string chunkType() const override;

private:
  const VmfCode& mCode;
};

// PT: the type number, then per entry its distance from the previous
// entry's offset and its value. A distance of 65535 or more is preceded by
// escape pairs (65535, 0), each standing for 65535 bytes, so no entry is
// ever mistaken for an escape.
class PatchTableWriter : public ChuffChunkWriter {
public:
  static constexpr uint16_t kEscape = 0xFFFF;

  PatchTableWriter(Chuff& chuff, const VmfPatchTable& table) : ChuffChunkWriter(chuff), mTable(table) {}
  ~PatchTableWriter() override;
  // False for entries out of ascending order, which have no encoding.
  bool writeBody(ChuffOStream& out) override;
  std::string chunkType() const override;

private:
  VmfPatchTable mTable;
};

#endif
