/*
 * Timestamps an archive's file on construction, then opens that same file on demand and keeps one
 * handle until close.
 */
#include "assets/PakCached.h"

#include "assets/QvFile.h"
#include "assets/ReadCandidates.h"
#include "util/ErrorLog.h"

PakCached::PakCached(const std::string& path) : mPath(path), mFilePath(path) {
  struct stat info;
  std::string found;
  int error = 0;
  // When no candidate exists, the timestamp stays 0 and open tries the path as given.
  if (statReadCandidate(path, found, info, error)) {
    mTimestamp = info.st_mtime;
    mFilePath = found;
  } else if (ErrorLog::isEnabled('e')) {
    ErrorLog::printString("PakCached::PakCached(): can't read timestamp for " + path);
  }
}

PakCached::~PakCached() { close(); }

bool PakCached::open() {
  if (mHandle != 0) return true;
  mHandle = Qvfopen(mFilePath.c_str(), "rb");
  return mHandle != 0;
}

void PakCached::close() {
  if (mHandle == 0) return;
  Qvfclose(&mHandle);
  mHandle = 0;
}
