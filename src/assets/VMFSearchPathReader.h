#ifndef QV_ASSETS_VMFSEARCHPATHREADER_H
#define QV_ASSETS_VMFSEARCHPATHREADER_H

#include "assets/ChuffField.h"
#include "assets/VMFChunkReader.h"

#include <string>

// SP: the class search path the file was compiled with, directories
// separated by ';'. A path that cannot be decoded fails the chunk.
class VMFSearchPathReader : public VMFChunkReader {
public:
  explicit VMFSearchPathReader(ChuffReader& reader) : VMFChunkReader(reader, "SP") {}
  ~VMFSearchPathReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

  const std::string& getPath() const { return mPath.value(); }

protected:
  // Decodes and dumps the path; false, with the chunk failed, when it
  // cannot be decoded.
  bool readPath(ChuffIStream& in);

private:
  ChuffString16 mPath;
};

#endif
