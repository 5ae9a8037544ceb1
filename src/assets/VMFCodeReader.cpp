/*
 * Appends a chunk's raw bytes to the caller's vector, after those already there.
 */
#include "assets/VMFCodeReader.h"

#include <string>

VMFCodeReader::~VMFCodeReader() = default;

bool VMFCodeReader::appendCode(uint32_t size, ChuffIStream& in) {
  // The temporary keeps a short read from leaving partial bytes in mCode.
  std::string bytes;
  if (!in.readBytes(bytes, size)) return false;
  mCode->reserve(mCode->size() + bytes.size());
  mCode->insert(mCode->end(), bytes.begin(), bytes.end());
  return true;
}

ChuffObj* VMFCodeReader::readData(const std::string&, ChuffObj*, uint32_t size, ChuffIStream& in) {
  appendCode(size, in);
  return nullptr;
}
