/*
 * Decodes an FL record, ID and type pair first, then flags and name, and tests the flags with the
 * same bit constants FieldWriter writes. A record that cannot be read fails the chunk.
 */
#include "assets/VMFFieldReader.h"

#include "assets/VmfClassWriters.h"
#include "util/ErrorLog.h"

#include <sstream>

VMFFieldReader::~VMFFieldReader() = default;

bool VMFFieldReader::isPublic() const { return (getFlags() & FieldWriter::kPublic) != 0; }

// Flags of 3, for example, are both public and external.
bool VMFFieldReader::isReference() const { return (getFlags() & FieldWriter::kExternal) != 0; }

bool VMFFieldReader::readRecord(ChuffIStream& in) {
  if (!(readIDAndType(in) && mFlags.read(in) && readName(in))) return false;
  if (ErrorLog::isEnabled('v')) {
    std::ostringstream line;
    startDump(line, "FL");
    line << (isReference() ? ", external" : ", definition") << (isPublic() ? ", public" : ", private");
    echo(line.str());
  }
  return true;
}

ChuffObj* VMFFieldReader::readData(const std::string&, ChuffObj*, uint32_t, ChuffIStream& in) {
  if (!readRecord(in)) setFailed();
  return nullptr;
}
