#ifndef QV_VM_LONGSTRINGREADER_H
#define QV_VM_LONGSTRINGREADER_H

#include "assets/VMFChunkReader.h"

#include <string>
#include <vector>

// ST: one string constant, a 16-bit ID and then every remaining byte of the
// chunk as the text (any byte values). A chunk too short for its ID or its
// text stores nothing and the load goes on.
class LongStringReader : public VMFChunkReader {
public:
  LongStringReader(ChuffReader& reader, std::vector<std::string>* strings)
      : VMFChunkReader(reader, "ST"), mStrings(strings) {}
  ~LongStringReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

private:
  std::vector<std::string>* mStrings;
};

#endif
