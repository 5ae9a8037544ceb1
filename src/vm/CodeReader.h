#ifndef QV_VM_CODEREADER_H
#define QV_VM_CODEREADER_H

#include "assets/VMFCodeReader.h"

// CD for the loader: the byte code of the code being loaded.
class CodeReader : public VMFCodeReader {
public:
  using VMFCodeReader::VMFCodeReader;
  ~CodeReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;
};

#endif
