/*
 * Decodes a DM record, taking the code offset from a 16-bit field or an optional 32-bit one at the
 * end, and fails the chunk when a field cannot be read.
 */
#include "assets/VMFDefinedMethodReader.h"

#include "util/ErrorLog.h"

#include <cstdio>
#include <sstream>

VMFDefinedMethodReader::~VMFDefinedMethodReader() = default;

bool VMFDefinedMethodReader::readRecord(ChuffIStream& in) {
  if (!(readIDAndType(in) && mParamCount.read(in) && mShortOffset.read(in) && mPublic.read(in) && readName(in))) {
    return false;
  }
  mCodeOffset = mShortOffset.value();
  // Bytes left after the name mean a 32-bit offset: for 0x12345 the short field holds 0x2345 and
  // the long one replaces it.
  if (!std::istream::traits_type::eq_int_type(in.stream().peek(), std::istream::traits_type::eof())) {
    ChuffU32 longOffset;
    if (!longOffset.read(in)) return false;
    mCodeOffset = longOffset.value();
  }
  // Peeking at the end sets eofbit, which would make later reads fail.
  in.stream().clear();
  if (ErrorLog::isEnabled('v')) {
    char offset[16];
    std::snprintf(offset, sizeof offset, "%04x", mCodeOffset);
    std::ostringstream line;
    startDump(line, "DM");
    line << ", " << getParamCount() << " params, offset " << offset << (isPublic() ? ", public" : ", private");
    echo(line.str());
  }
  return true;
}

ChuffObj* VMFDefinedMethodReader::readData(const std::string&, ChuffObj*, uint32_t, ChuffIStream& in) {
  if (!readRecord(in)) setFailed();
  return nullptr;
}
