#include "language/cDefinedMethodReader.h"

#include "assets/ChuffField.h"
#include "language/VMFClass.h"
#include "language/VMFRecordEcho.h"
#include "util/ErrorLog.h"

#include <iomanip>
#include <sstream>

namespace {
// The record up to the name: ID, two type codes, parameter count, 16-bit
// offset, public flag and the name's length byte.
constexpr uint32_t kFixedBytes = 12;
constexpr uint32_t kLongOffsetBytes = 4;
}  // namespace

void* cDefinedMethodReader::readChunk(const ChuffChunkHeader&, void* parent, uint32_t length, ChuffIStream& body) {
  auto parentClass = dynamic_cast<VMFClass*>(static_cast<ChuffObj*>(parent));
  if (!parentClass) {
    // The nesting comes from the file: a method record outside a class
    // record is a damaged file, not a program error.
    fail();
    ErrorLog::printError("CORRUPTED ASSET?: cDefinedMethodReader::readChunk: method record outside a class record\n");
    return nullptr;
  }
  RCPtr<VMFClass> hold(parentClass);

  ChuffU16 id, parameterCount, shortOffset;
  ChuffI16 firstType, secondType;
  bool1 isPublic;
  ChuffString8 name;
  bool read = id.read(body) && firstType.read(body) && secondType.read(body) && parameterCount.read(body) &&
              shortOffset.read(body) && isPublic.read(body) && name.read(body);
  uint32_t offset = shortOffset.value();
  if (read && length >= kFixedBytes + name.value().size() + kLongOffsetBytes) {
    ChuffU32 longOffset;
    read = longOffset.read(body);
    offset = longOffset.value();
  }
  if (!read) {
    fail();
    return nullptr;
  }
  if (vmfEchoEnabled()) {
    std::ostringstream line;
    line << "DM chunk: " << name.value() << ", ID " << id.value() << ", type (" << firstType.value() << ","
         << secondType.value() << "), " << parameterCount.value() << " params, offset " << std::hex
         << std::setw(4) << std::setfill('0') << offset << (isPublic.value() ? ", public" : ", private");
    vmfEcho(line.str());
  }
  if (!isPublic.value()) return nullptr;

  VMFMethod& method =
      parentClass->setMethod(id.value(), name.value(), VMFMethod(firstType.value(), secondType.value(), parameterCount.value()));
  return static_cast<ChuffObj*>(&method);
}
