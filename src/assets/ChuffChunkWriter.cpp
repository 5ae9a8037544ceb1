/*
 * Writes a chunk by collecting its body in memory, since the header in front needs the body's
 * length. The finished header stays in the writer for its children to derive theirs from. A
 * child's bytes go straight to the file, so it is written after its parent's write has returned;
 * from inside the parent's writeBody it would land ahead of the parent.
 */
#include "assets/ChuffChunkWriter.h"

#include "assets/Chuff.h"
#include "assets/ChuffError.h"
#include "assets/ChuffField.h"
#include "assets/ChuffHeaderFormat.h"

#include <sstream>

ChuffChunkWriter::ChuffChunkWriter(Chuff& chuff)
    : mChuff(chuff), mParent(nullptr), mWriterID(chuff.nextWriterID()) {}

ChuffChunkWriter::ChuffChunkWriter(ChuffChunkWriter& parent)
    : mChuff(parent.mChuff), mParent(&parent), mWriterID(parent.mChuff.nextWriterID()) {}

ChuffChunkWriter::~ChuffChunkWriter() = default;

std::string ChuffChunkWriter::chunkType() const { return std::string(); }

bool ChuffChunkWriter::write() { return writeChunk(ChuffChunkHeader()); }

bool ChuffChunkWriter::writeChunk(const ChuffChunkHeader& tmpl) {
  // A parent that has no header yet gives nothing to derive from, so the whole file is failed.
  if (mParent && !mParent->mHeader) {
    mChuff.setFailed(true);
    return false;
  }
  mHeader.reset();
  ChuffHeaderFormat* format = mChuff.format();
  if (!format) return false;
  std::ostringstream body;
  try {
    mHeader = format->createHeader(tmpl, mParent ? mParent->mHeader.get() : nullptr, *this);
    std::string type = chunkType();
    // An empty chunkType keeps the type from the template.
    if (!type.empty()) mHeader->mType = type;
    ChuffOStream bodyOut(body);
    if (!writeBody(bodyOut)) {
      mChuff.setFailed(true);
      return false;
    }
    // The length is passed on as 32 bits: 4294967295 bytes still pass, one more throws.
    if (body.tellp() > std::streampos(UINT32_MAX)) throw ChuffOError();
  } catch (...) {
    mChuff.setFailed(true);
    throw;
  }
  std::string bytes = body.str();
  if (!mChuff.writeChunkHeader(*mHeader, static_cast<uint32_t>(bytes.size()))) return false;
  if (!bytes.empty() && !mChuff.writeBytes(bytes)) return false;
  return true;
}

bool writeChuffHeaderLine(Chuff& chuff, const std::string& fileType, uint32_t major, uint32_t minor) {
  ChuffHeaderFormat* format = chuff.format();
  if (!format) throw ChuffHeaderError();
  std::ostringstream text;
  ChuffOStream line(text);
  // For type "MAP", version 1 and 2, the line starts "CHUFF/MAP:V1.2", followed by the format's
  // own spec.
  line.writeBytes("CHUFF/" + fileType + ":V");
  writeDecimal(line, major);
  line.writeBytes(".", 1);
  writeDecimal(line, minor);
  format->writeSpec(line);
  line.writeBytes("\n", 1);
  return chuff.io() && chuff.writeBytes(text.str());
}
