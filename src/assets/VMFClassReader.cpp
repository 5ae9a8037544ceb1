/*
 * Decodes a CL record into the reader's own fields and, when 'v' logging is on, echoes it as one
 * line. readData marks the chunk failed on a bad record and returns null either way, so the
 * decoded values are available through the getters.
 */
#include "assets/VMFClassReader.h"

#include "assets/VmfClassWriters.h"
#include "util/ErrorLog.h"

#include <sstream>

VMFClassReader::~VMFClassReader() = default;

bool VMFClassReader::isDefinition() const { return (getFlags() & ClassDef::kDefinition) != 0; }

bool VMFClassReader::readRecord(ChuffIStream& in) {
  // The field order mirrors ClassDef::writeBody, and && stops at the first failure, leaving later
  // fields unread.
  if (!(mID.read(in) && mParent.read(in) && mFirstField.read(in) && mEndField.read(in) && mFirstMethod.read(in) &&
        mEndMethod.read(in) && mFlags.read(in) && mName.read(in))) {
    return false;
  }
  if (ErrorLog::isEnabled('v')) {
    std::ostringstream line;
    line << "CL chunk: " << getName() << ", ID " << getID() << ", parent " << getParentID() << ", field IDs "
         << getFirstFieldID() << ".." << getEndFieldID() << ", method IDs " << getFirstMethodID() << ".."
         << getEndMethodID();
    if (getFlags() & ClassDef::kInterface) line << ", interface";
    line << (isDefinition() ? ", definition" : ", external");
    if (getFlags() & ClassDef::kUsedAsBase) line << ", used as base class";
    echo(line.str());
  }
  return true;
}

ChuffObj* VMFClassReader::readData(const std::string&, ChuffObj*, uint32_t, ChuffIStream& in) {
  if (!readRecord(in)) setFailed();
  return nullptr;
}
