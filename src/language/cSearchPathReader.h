#ifndef QV_LANGUAGE_CSEARCHPATHREADER_H
#define QV_LANGUAGE_CSEARCHPATHREADER_H

#include "assets/VMFSearchPathReader.h"

#include <string>

class VMFCache;

// SP: the search path in force when the file was compiled becomes the
// cache's search path for the rest of the file, so the classes the file
// names as external are found where they were then. Nested records have
// nothing to attach to.
class cSearchPathReader : public VMFSearchPathReader {
public:
  cSearchPathReader(ChuffReader& reader, VMFCache& cache, std::string label)
      : VMFSearchPathReader(reader), mCache(cache), mLabel(std::move(label)) {}
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

protected:
  void echo(const std::string& line) const override;

private:
  VMFCache& mCache;
  std::string mLabel;
};

#endif
