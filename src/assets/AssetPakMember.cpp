/*
 * Presents a byte range of an archive as a file with its own position and end flag. After open has
 * got a handle on the archive, read, getc and gets each put it at mOffset + mPosition, then
 * advance mPosition by what they consumed. seek changes only the member position; the handle
 * catches up at the next read. makeReader copies the archive reference and the range but no
 * handle, position or stream, so a reader starts closed and needs its own open.
 */
#include "assets/AssetPakMember.h"

#include "assets/QvFile.h"
#include "assets/ipakstream.h"
#include "util/ErrorLog.h"

#include <algorithm>
#include <cstdint>

AssetPakMember::AssetPakMember(const RCPtr<PakCached>& archive, int offset, int length)
    : AssetFileEntry(archive ? archive->getTimestamp() : 0), mArchive(archive), mOffset(offset), mLength(length) {}

AssetPakMember::AssetPakMember(const AssetPakMember& other)
    : AssetFileEntry(other), mArchive(other.mArchive), mOffset(other.mOffset), mLength(other.mLength) {}

AssetPakMember::~AssetPakMember() {
  // The stream was built over this member, so it goes before the handle does.
  mStream.reset();
  close();
}

RCPtr<AssetFileEntry> AssetPakMember::makeReader() const { return new AssetPakMember(*this); }

bool AssetPakMember::open() {
  // Opening an open member changes nothing: position and end flag stay as they are.
  if (mHandle != 0) return true;
  if (mArchive) mHandle = Qvfopen(mArchive->getFilePath().c_str(), "rb");
  if (mHandle == 0) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("Can't reopen packed file " + (mArchive ? mArchive->getPath() : std::string()) +
                            " to open member " + getPath());
    }
    return false;
  }
  mEndFlag = false;
  mPosition = 0;
  placeHandle();
  // A stream left from an earlier open still has its old state bits and buffer; both must go, or
  // it would not start again at position 0.
  if (mStream) {
    mStream->clear();
    mStream->rdbuf()->reset();
  }
  return true;
}

void AssetPakMember::close() {
  if (mHandle == 0) return;
  Qvfclose(&mHandle);
  mHandle = 0;
}

void AssetPakMember::placeHandle() {
  const int start = mOffset + mPosition;  // within the archive: checked when the directory was read
  Qvfseek(&mHandle, &start, &kQvfSeekSet);
}

int AssetPakMember::read(char* buffer, int size, int count) {
  if (mHandle == 0 || buffer == nullptr || size <= 0 || count <= 0) return 0;
  const unsigned itemSize = static_cast<unsigned>(size);
  // Only whole items that fit in the rest of the member are asked for. With length 10, position 4,
  // size 4 and count 3, that is 6 / 4 = 1 item; the position becomes 8 and the end flag is set
  // because 1 < 3.
  const int n = static_cast<int>(std::min<unsigned>(static_cast<unsigned>(count),
                                                    static_cast<unsigned>(mLength - mPosition) / itemSize));
  placeHandle();
  const int got = n > 0 ? Qvfread(buffer, &itemSize, &n, &mHandle) : 0;
  mPosition += size * got;
  if (got < count) mEndFlag = true;
  return got;
}

int AssetPakMember::seek(int offset, int whence) {
  int64_t target;
  switch (whence) {
    case kSeekSet: target = offset; break;
    case kSeekCur: target = static_cast<int64_t>(mPosition) + offset; break;
    case kSeekEnd: target = static_cast<int64_t>(mLength) + offset; break;
    default: return 1;
  }
  if (target < 0 || target > mLength) return 1;
  mPosition = static_cast<int>(target);
  // Landing exactly on the end sets the flag at once, and moving back clears it.
  mEndFlag = mPosition >= mLength;
  return 0;
}

int AssetPakMember::eof() { return mHandle == 0 || mEndFlag ? 1 : 0; }

int AssetPakMember::getc() {
  if (mHandle == 0) return -1;
  if (mPosition >= mLength) {
    mEndFlag = true;
    return -1;
  }
  placeHandle();
  const int c = Qvfgetc(&mHandle);
  if (c < 0) {
    mEndFlag = true;
    return -1;
  }
  ++mPosition;
  return c;
}

int AssetPakMember::gets(char* buffer, int size) {
  if (buffer == nullptr || size < 2) return 0;
  buffer[0] = '\0';
  if (mHandle == 0 || mEndFlag) return -1;
  const int start = mOffset + mPosition;
  placeHandle();
  const int limit = std::min(size - 1, mLength - mPosition);
  const int bufferSize = limit + 1;
  if (Qvfgets(buffer, &bufferSize, &mHandle) == nullptr) {
    buffer[0] = '\0';
    mEndFlag = true;
  }
  // The length of the line is taken from how far the handle moved; no movement counts as the end.
  const int consumed = Qvftell(&mHandle) - start;
  if (consumed <= 0) mEndFlag = true;
  if (consumed > 0) mPosition += consumed;
  return mEndFlag ? -1 : 1;
}

std::istream& AssetPakMember::getStream() {
  if (!mStream) mStream.reset(new ipakstream(this));
  return *mStream;
}
