/*
 * Stores one string chunk's text in the list given at construction, at the ID read from the chunk.
 */
#include "vm/LongStringReader.h"

#include "assets/ChuffField.h"
#include "util/NameTable.h"

namespace {
constexpr uint32_t kIDSize = 2;
}

LongStringReader::~LongStringReader() = default;

ChuffObj* LongStringReader::readData(const std::string&, ChuffObj*, uint32_t size, ChuffIStream& in) {
  ChuffU16 id;
  // The size test keeps the unsigned size - kIDSize below from wrapping.
  if (size < kIDSize || !id.read(in)) return nullptr;
  std::string text;
  if (!in.readBytes(text, size - kIDSize)) return nullptr;
  setStringAt(*mStrings, id.value(), text);
  return sharedEmptyObject();
}
