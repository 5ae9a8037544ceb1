#include "language/cSearchPathReader.h"

#include "assets/ChuffField.h"
#include "language/VMFCache.h"
#include "language/VMFRecordEcho.h"
#include "util/ErrorLog.h"

void* cSearchPathReader::readChunk(const ChuffChunkHeader&, void*, uint32_t, ChuffIStream& body) {
  ChuffString16 path;
  if (!path.read(body)) {
    fail();
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("VMFCache's SearchPathReader::readData(" + mLabel + "): error reading chunk");
    }
    return nullptr;
  }
  vmfEcho("SP chunk: " + path.value());
  mCache.setSearchPath(path.value());
  return nullptr;
}
