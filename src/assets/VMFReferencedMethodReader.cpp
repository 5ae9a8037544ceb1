#include "assets/VMFReferencedMethodReader.h"

#include "util/ErrorLog.h"

#include <sstream>

VMFReferencedMethodReader::~VMFReferencedMethodReader() = default;

bool VMFReferencedMethodReader::readRecord(ChuffIStream& in) {
  mParams.clear();
  if (!(readIDAndType(in) && mParamCount.read(in))) return false;
  // The count comes from the file: pairs are read one at a time, so a false
  // count costs no more than the chunk really holds.
  for (uint32_t k = 0; k < mParamCount.value(); ++k) {
    ChuffI16 first;
    ChuffI16 second;
    if (!first.read(in) || !second.read(in)) return false;
    mParams.emplace_back(first.value(), second.value());
  }
  if (!readName(in)) return false;
  if (ErrorLog::isEnabled('v')) {
    std::ostringstream line;
    startDump(line, "RM");
    line << ", " << getParamCount() << " params";
    echo(line.str());
    for (size_t k = 0; k < mParams.size(); ++k) {
      std::ostringstream param;
      param << "  param " << k + 1 << ": type (" << mParams[k].first << "," << mParams[k].second << ")";
      echo(param.str());
    }
  }
  return true;
}

ChuffObj* VMFReferencedMethodReader::readData(const std::string&, ChuffObj*, uint32_t, ChuffIStream& in) {
  if (!readRecord(in)) setFailed();
  return nullptr;
}
