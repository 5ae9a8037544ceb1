#include "language/cFieldReader.h"

#include "language/VMFField.h"
#include "language/VMFRecordEcho.h"
#include "util/ErrorLog.h"

ChuffObj* cFieldReader::readData(const std::string&, ChuffObj* parent, uint32_t, ChuffIStream& in) {
  auto fieldParent = dynamic_cast<VMFFieldParent*>(parent);
  if (!fieldParent) {
    // The nesting comes from the file: a field record outside a class or
    // method record is a damaged file, not a program error.
    setFailed();
    ErrorLog::printError("CORRUPTED ASSET?: cFieldReader::readData: field record outside a class or method record\n");
    return nullptr;
  }
  if (!readRecord(in)) {
    setFailed();
    return nullptr;
  }
  if (!isPublic() || isReference()) return nullptr;
  fieldParent->addField(getID(), getName(), VMFField{getType1(), getType2()});
  // What a taken record hands to the records nested in it: nothing uses it.
  return sharedEmptyObject();
}

void cFieldReader::echo(const std::string& line) const { vmfEcho(line); }
