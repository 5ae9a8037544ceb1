#ifndef QV_LANGUAGE_CFIELDREADER_H
#define QV_LANGUAGE_CFIELDREADER_H

#include "assets/ChuffReader.h"

// FL: a public field of the enclosing class, entered at its field ID, or a
// parameter of the enclosing method, appended. Private fields and
// references to fields of other classes are left out.
class cFieldReader : public ChuffChunkReader {
public:
  explicit cFieldReader(ChuffReader& reader) : ChuffChunkReader(reader, "FL") {}
  void* readChunk(const ChuffChunkHeader& header, void* parent, uint32_t length, ChuffIStream& body) override;
};

#endif
