/*
 * Decodes a chunk straight into one of the patch tables, so entries added before a corrupt one
 * stay there.
 */
#include "vm/PatchTableReader.h"

#include "assets/ChuffField.h"
#include "util/ErrorLog.h"

#include <cstdio>

PatchTableReader::~PatchTableReader() = default;

ChuffObj* PatchTableReader::readData(const std::string&, ChuffObj*, uint32_t, ChuffIStream& in) {
  ChuffU16 kind;
  if (!kind.read(in)) {
    setFailed();
    return nullptr;
  }
  // Returns null without setFailed, unlike a truncated chunk.
  if (kind.value() >= kTableCount) return nullptr;
  LoaderPatchTable& table = mTables[kind.value()];
  const bool verbose = ErrorLog::isEnabled('v');
  if (verbose) ErrorLog::printString("PT chunk: type " + std::to_string(kind.value()));
  uint32_t offset = 0;
  for (;;) {
    ChuffU16 delta;
    // No entry count is stored: running out here is the normal end.
    if (!delta.read(in)) return &table;
    ChuffU16 classID;
    if (!classID.read(in)) {
      setFailed();
      if (ErrorLog::isEnabled('e')) ErrorLog::printString("Corrupted PT chunk entry");
      return nullptr;
    }
    // Moves before the class test, so (65535, 0) then (10, 7) patches offset 65545.
    offset += delta.value();
    if (classID.value() == 0) continue;
    table.add(offset, classID.value());
    if (verbose) {
      char text[64];
      std::snprintf(text, sizeof text, "  operand at %04x is for class %u", offset, classID.value());
      ErrorLog::printString(text);
    }
  }
}
