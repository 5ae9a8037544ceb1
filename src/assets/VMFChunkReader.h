#ifndef QV_ASSETS_VMFCHUNKREADER_H
#define QV_ASSETS_VMFCHUNKREADER_H

#include "assets/ChuffObj.h"
#include "assets/ChuffReader.h"

#include <cstdint>
#include <string>

// Base of the readers of compiled-class (.vmf) chunks. Each reader is
// registered for one chunk tag and decodes that chunk's records; the object
// it returns becomes the parent of the chunks nested in the chunk (none has
// them skipped). Every context on the CHUFF reader it works with comes
// from readers of this kind, so every parent is a ChuffObj.
class VMFChunkReader : public ChuffChunkReader {
public:
  VMFChunkReader(ChuffReader& reader, const std::string& tag);
  ~VMFChunkReader() override;

  // Reads one chunk of size bytes; parent is the object the reader of the
  // enclosing chunk returned, or null at the top.
  virtual ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) = 0;

  // A failed chunk ends the reading of the file.
  void setFailed() { fail(); }
  bool hasFailed() const { return failed(); }

  // The empty object a reader returns to say "read, nothing for children";
  // nobody keeps or frees it.
  static ChuffObj* sharedEmptyObject();

protected:
  // Writes a record's dump line (the caller checks log letter 'v'); the
  // game's log indent is kept unless a reader says otherwise.
  virtual void echo(const std::string& line) const;
  // Fails the chunk and logs the line under 'e'; returns none.
  ChuffObj* failWith(const std::string& line);
  // "<reader>::readData(<code>): " while 'e' is on: the start of the lines
  // a member reader logs about a record.
  static std::string linePrefix(const char* reader, const std::string& codeName);

private:
  void* readChunk(const ChuffChunkHeader& header, void* parentContext, uint32_t length, ChuffIStream& body) final;
};

#endif
