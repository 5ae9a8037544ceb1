/*
 * Reads the SP chunk's path into mPath; readPath itself marks a failed chunk, so readData can
 * ignore its result and return null.
 */
#include "assets/VMFSearchPathReader.h"

#include "util/ErrorLog.h"

VMFSearchPathReader::~VMFSearchPathReader() = default;

bool VMFSearchPathReader::readPath(ChuffIStream& in) {
  if (!mPath.read(in)) {
    setFailed();
    return false;
  }
  if (ErrorLog::isEnabled('v')) echo("SP chunk: " + mPath.value());
  return true;
}

ChuffObj* VMFSearchPathReader::readData(const std::string&, ChuffObj*, uint32_t, ChuffIStream& in) {
  readPath(in);
  return nullptr;
}
