/*
 * Builds the shared start of member dumps; call it after the ID, types and name are read.
 */
#include "assets/VMFMemberReader.h"

VMFMemberReader::~VMFMemberReader() = default;

void VMFMemberReader::startDump(std::ostringstream& line, const char* tag) const {
  line << tag << " chunk: " << getName() << ", ID " << getID() << ", type (" << getType1() << "," << getType2() << ")";
}
