/*
 * Hands the search path of a record to the cache; when the record can't be read, the cache's path
 * is left alone and log letter 'e' decides whether a message appears.
 */
#include "language/cSearchPathReader.h"

#include "language/VMFCache.h"
#include "language/VMFRecordEcho.h"
#include "util/ErrorLog.h"

ChuffObj* cSearchPathReader::readData(const std::string&, ChuffObj*, uint32_t, ChuffIStream& in) {
  if (!readPath(in)) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("VMFCache's SearchPathReader::readData(" + mLabel + "): error reading chunk");
    }
    return nullptr;
  }
  mCache.setSearchPath(getPath());
  return nullptr;
}

void cSearchPathReader::echo(const std::string& line) const { vmfEcho(line); }
