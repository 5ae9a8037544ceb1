#ifndef QV_LANGUAGE_CSEARCHPATHREADER_H
#define QV_LANGUAGE_CSEARCHPATHREADER_H

#include "assets/ChuffReader.h"

#include <string>

class VMFCache;

// SP: the search path in force when the file was compiled becomes the
// cache's search path for the rest of the file, so the classes the file
// names as external are found where they were then. Nested records have
// nothing to attach to.
class cSearchPathReader : public ChuffChunkReader {
public:
  cSearchPathReader(ChuffReader& reader, VMFCache& cache, std::string label)
      : ChuffChunkReader(reader, "SP"), mCache(cache), mLabel(std::move(label)) {}
  void* readChunk(const ChuffChunkHeader& header, void* parent, uint32_t length, ChuffIStream& body) override;

private:
  VMFCache& mCache;
  std::string mLabel;
};

#endif
