#ifndef QV_ASSETS_CHUFFCHUNKWRITER_H
#define QV_ASSETS_CHUFFCHUNKWRITER_H

#include "assets/ChuffChunkHeader.h"
#include "assets/ChuffStream.h"

#include <cstdint>
#include <memory>
#include <string>

class Chuff;

// Writes one chunk: a derived writer gives the type tag and the body, and
// this base makes the header in the file's layout. The body is complete in
// memory before the header is written, so the length is final when it
// reaches the file. A child writer's chunk is nested in its parent's.
class ChuffChunkWriter {
public:
  explicit ChuffChunkWriter(Chuff& chuff);
  explicit ChuffChunkWriter(ChuffChunkWriter& parent);
  virtual ~ChuffChunkWriter();
  ChuffChunkWriter(const ChuffChunkWriter&) = delete;
  ChuffChunkWriter& operator=(const ChuffChunkWriter&) = delete;

  // Writes the chunk with a header made from the template. A child written
  // before its parent fails the file. A value too large for its field throws
  // ChuffOError (and a misused format ChuffHeaderError), with the file failed.
  virtual bool writeChunk(const ChuffChunkHeader& tmpl);
  // Writes the chunk with an empty template; derived writers add their
  // children here, or write nothing for an empty chunk.
  virtual bool write();
  virtual bool writeBody(ChuffOStream& out) = 0;
  virtual std::string chunkType() const;

  ChuffChunkWriter* parent() const { return mParent; }
  void setParent(ChuffChunkWriter* parent) { mParent = parent; }
  const ChuffChunkHeader* header() const { return mHeader.get(); }
  Chuff& chuff() const { return mChuff; }
  // Non-zero, and different for every writer of the same file.
  uint32_t writerID() const { return mWriterID; }

protected:
  Chuff& mChuff;
  ChuffChunkWriter* mParent;
  std::unique_ptr<ChuffChunkHeader> mHeader;

private:
  uint32_t mWriterID;
};

// Writes "CHUFF/" type ":V" major "." minor, the format's spec (which
// freezes it) and a line feed; false when the file's sink refuses the line.
bool writeChuffHeaderLine(Chuff& chuff, const std::string& fileType, uint32_t major, uint32_t minor);

#endif
