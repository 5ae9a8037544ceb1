/*
 * Turns the untyped chunk callback of ChuffChunkReader into a typed readData call, and gives
 * readers shared ways to fail and log.
 */
#include "assets/VMFChunkReader.h"

#include "util/ErrorLog.h"

VMFChunkReader::VMFChunkReader(ChuffReader& reader, const std::string& tag) : ChuffChunkReader(reader, tag) {}

VMFChunkReader::~VMFChunkReader() = default;

ChuffObj* VMFChunkReader::sharedEmptyObject() {
  static ChuffObj empty;
  return &empty;
}

void* VMFChunkReader::readChunk(const ChuffChunkHeader& header, void* parentContext, uint32_t length,
                                ChuffIStream& body) {
  // The cast back from void* holds only if the pointer went in as a ChuffObj*, so the result is
  // converted to that type before it is returned.
  ChuffObj* result = readData(header.mType, static_cast<ChuffObj*>(parentContext), length, body);
  return result;
}

void VMFChunkReader::echo(const std::string& line) const { ErrorLog::printString(line); }

ChuffObj* VMFChunkReader::failWith(const std::string& line) {
  // The chunk fails whether or not the line is logged.
  setFailed();
  if (ErrorLog::isEnabled('e')) ErrorLog::printString(line);
  return nullptr;
}

std::string VMFChunkReader::linePrefix(const char* reader, const std::string& codeName) {
  return ErrorLog::isEnabled('e') ? std::string(reader) + "::readData(" + codeName + "): " : std::string();
}
