/*
 * Manages the sink of one CHUFF file and its failure state. A sink is attached once, headers and
 * bytes are written through it, and close or setFailed lets it go. Writes are refused after a
 * failure or without a sink. The system error is copied out before the sink is dropped, so it can
 * still be asked for afterwards.
 */
#include "assets/Chuff.h"

#include "assets/ChuffHeaderFormat.h"

#include <exception>
#include <sstream>

// The count of exceptions in flight is kept for the destructor. A file made while one is already
// unwinding starts at 1: ending at 1 closes it normally, ending at 2 abandons it.
Chuff::Chuff(ChuffHeaderFormat* format, std::unique_ptr<ChuffIO> io)
    : mIO(std::move(io)), mFormat(format), mUncaughtAtStart(std::uncaught_exceptions()) {}

Chuff::~Chuff() {
  // Unwound by an exception, the file is incomplete: keep nothing of it.
  if (std::uncaught_exceptions() > mUncaughtAtStart) {
    setFailed(true);
  } else {
    close();
  }
}

bool Chuff::createFile(const std::string& path) {
  if (mIO) return false;
  mSystemError = 0;
  mIO = std::make_unique<ChuffIOOFStream>(path);
  keepSystemError();
  // The sink object stays even when the path could not be opened, so close or setFailed(true) must
  // come before another attempt.
  return mIO->isOpen();
}

bool Chuff::attachStream(std::ostream& out) {
  if (mIO) return false;
  mSystemError = 0;
  mIO = std::make_unique<ChuffIOOStream>(out);
  return true;
}

bool Chuff::attachStdioFile(FILE* file) {
  if (!file || mIO) return false;
  mSystemError = 0;
  mIO = std::make_unique<ChuffIOOFile>(file);
  return true;
}

bool Chuff::close() {
  if (!mIO) return mGood;
  bool whole = mIO->close();
  keepSystemError();
  mIO.reset();
  return whole && mGood;
}

void Chuff::setFailed(bool failed) {
  mGood = !failed;
  if (failed && mIO) {
    keepSystemError();
    mIO->discard();
    mIO.reset();
  }
}

bool Chuff::writeChunkHeader(const ChuffChunkHeader& header, uint32_t bodyLength) {
  if (!mGood || !mIO || !mIO->output() || !mFormat) return false;
  // The fields are collected in memory first, so one that throws halfway leaves no partial header
  // in the sink.
  std::ostringstream bytes;
  try {
    mFormat->setHeader(header, bodyLength);
    ChuffOStream fields(bytes);
    mFormat->writeFields(fields);
  } catch (...) {
    setFailed(true);
    throw;
  }
  ChuffOStream& out = *mIO->output();
  out.writeBytes(bytes.str());
  return out.good();
}

bool Chuff::writeBytes(const std::string& bytes) {
  if (!mGood || !mIO) return false;
  return mIO->write(bytes);
}

void Chuff::keepSystemError() {
  if (mIO && mIO->systemError() != 0) mSystemError = mIO->systemError();
}

uint32_t Chuff::nextWriterID() {
  // After 4294967295 the increment gives 0, which is skipped, so 1 follows.
  if (++mLastWriterID == 0) ++mLastWriterID;
  return mLastWriterID;
}
