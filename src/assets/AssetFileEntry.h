#ifndef QV_ASSETS_ASSETFILEENTRY_H
#define QV_ASSETS_ASSETFILEENTRY_H

#include "assets/AssetEntry.h"
#include "util/RCPtr.h"

#include <ctime>
#include <istream>
#include <string>

// A game file the asset layer knows: a loose file or a pak archive member,
// with the modification time that decides which of two files of the same
// name is used, and the operations to read it once it is open.
class AssetFileEntry : public AssetEntry {
public:
  // Whence values of seek.
  static constexpr int kSeekSet = 0;
  static constexpr int kSeekCur = 1;
  static constexpr int kSeekEnd = 2;

  explicit AssetFileEntry(time_t timestamp = 0) : mTimestamp(timestamp) {}

  time_t getTimestamp() const { return mTimestamp; }
  void setTimestamp(time_t timestamp) { mTimestamp = timestamp; }

  // A fresh, closed entry for the very same file, with a position, an end
  // state and a stream of its own: what a game-file handle reads through,
  // so that no reader moves or closes another.
  virtual RCPtr<AssetFileEntry> makeReader() const = 0;

  virtual bool open() = 0;
  virtual void close() = 0;
  // Whole items read; the untyped form calls the byte-buffer form.
  virtual int read(void* buffer, int size, int count);
  virtual int read(char* buffer, int size, int count) = 0;
  // 0 when the new position was taken, 1 when it was refused.
  virtual int seek(int offset, int whence) = 0;
  // Non-zero at the end of the file, and while the file is not open.
  virtual int eof() = 0;
  virtual int getc() = 0;
  // 1 when a line was stored (NUL-terminated), -1 when nothing was.
  virtual int gets(char* buffer, int size) = 0;
  virtual int size() = 0;
  virtual int tell() = 0;
  virtual std::istream& getStream() = 0;

  // True when this file is strictly newer than the other.
  virtual bool isNewerThan(const AssetFileEntry& other) const;
  // The timestamp in local time as asctime writes it, without the line end.
  virtual std::string getTimestampText() const;

  int rewind() { return seek(0, kSeekSet); }

protected:
  AssetFileEntry(const AssetFileEntry&) = default;

private:
  time_t mTimestamp;
};

#endif
