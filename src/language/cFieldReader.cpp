#include "language/cFieldReader.h"

#include "assets/ChuffField.h"
#include "assets/ChuffObj.h"
#include "assets/VmfClassWriters.h"
#include "language/VMFField.h"
#include "language/VMFRecordEcho.h"
#include "util/ErrorLog.h"

#include <sstream>

namespace {

// What a taken record hands to the records nested in it: nothing uses it.
ChuffObj& marker() {
  static ChuffObj sMarker;
  return sMarker;
}

}  // namespace

void* cFieldReader::readChunk(const ChuffChunkHeader&, void* parent, uint32_t, ChuffIStream& body) {
  auto fieldParent = dynamic_cast<VMFFieldParent*>(static_cast<ChuffObj*>(parent));
  if (!fieldParent) {
    // The nesting comes from the file: a field record outside a class or
    // method record is a damaged file, not a program error.
    fail();
    ErrorLog::printError("CORRUPTED ASSET?: cFieldReader::readChunk: field record outside a class or method record\n");
    return nullptr;
  }
  ChuffU16 id;
  ChuffI16 firstType, secondType;
  ChuffU8 flags;
  ChuffString8 name;
  if (!(id.read(body) && firstType.read(body) && secondType.read(body) && flags.read(body) && name.read(body))) {
    fail();
    return nullptr;
  }
  const bool isPublic = (flags.value() & FieldWriter::kPublic) != 0;
  const bool isExternal = (flags.value() & FieldWriter::kExternal) != 0;
  if (vmfEchoEnabled()) {
    std::ostringstream line;
    line << "FL chunk: " << name.value() << ", ID " << id.value() << ", type (" << firstType.value() << ","
         << secondType.value() << ")" << (isExternal ? ", external" : ", definition")
         << (isPublic ? ", public" : ", private");
    vmfEcho(line.str());
  }
  if (!isPublic || isExternal) return nullptr;
  fieldParent->addField(id.value(), name.value(), VMFField{firstType.value(), secondType.value()});
  return &marker();
}
