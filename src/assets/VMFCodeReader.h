#ifndef QV_ASSETS_VMFCODEREADER_H
#define QV_ASSETS_VMFCODEREADER_H

#include "assets/VMFChunkReader.h"

#include <cstdint>
#include <vector>

// CD: appends the chunk's bytes to a byte array; a chunk that does not hold
// all its bytes appends nothing.
class VMFCodeReader : public VMFChunkReader {
public:
  VMFCodeReader(ChuffReader& reader, std::vector<uint8_t>* code) : VMFChunkReader(reader, "CD"), mCode(code) {}
  ~VMFCodeReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

protected:
  bool appendCode(uint32_t size, ChuffIStream& in);

private:
  std::vector<uint8_t>* mCode;
};

#endif
