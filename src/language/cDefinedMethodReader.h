#ifndef QV_LANGUAGE_CDEFINEDMETHODREADER_H
#define QV_LANGUAGE_CDEFINEDMETHODREADER_H

#include "assets/ChuffReader.h"

// DM: a public method of the class whose CL record encloses it, entered at
// its method ID; the FL records nested under it become its parameters.
// Private methods are left out, with their parameters.
class cDefinedMethodReader : public ChuffChunkReader {
public:
  explicit cDefinedMethodReader(ChuffReader& reader) : ChuffChunkReader(reader, "DM") {}
  void* readChunk(const ChuffChunkHeader& header, void* parent, uint32_t length, ChuffIStream& body) override;
};

#endif
