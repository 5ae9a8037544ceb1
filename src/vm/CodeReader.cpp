/*
 * Hands each record's bytes to appendCode and returns null when that leaves the reader failed.
 */
#include "vm/CodeReader.h"

CodeReader::~CodeReader() = default;

ChuffObj* CodeReader::readData(const std::string&, ChuffObj*, uint32_t size, ChuffIStream& in) {
  appendCode(size, in);
  return hasFailed() ? nullptr : sharedEmptyObject();
}
