#ifndef QV_ASSETS_PAKCACHED_H
#define QV_ASSETS_PAKCACHED_H

#include "util/RCObject.h"

#include <ctime>
#include <string>

// One pak archive: its path, its modification time and, once opened, its
// handle in the shared file-handle table. The asset tree makes one for every
// archive it finds and opens it to read the directory; every member entry
// holds a counted reference to it and opens its own handle on the same file,
// so all of them share the archive's one stream.
class PakCached : public RCObject {
public:
  // Reads the timestamp of the first of the read candidates that exists;
  // that very file is the one opened afterwards.
  explicit PakCached(const std::string& path);
  ~PakCached() override;
  PakCached(const PakCached&) = delete;
  PakCached& operator=(const PakCached&) = delete;

  // Opens the archive once; true when it is open.
  bool open();
  void close();

  const std::string& getPath() const { return mPath; }
  // The file on disk that was timestamped and is opened (the path itself
  // when no candidate existed).
  const std::string& getFilePath() const { return mFilePath; }
  time_t getTimestamp() const { return mTimestamp; }
  int getHandle() const { return mHandle; }

private:
  std::string mPath;
  std::string mFilePath;
  time_t mTimestamp = 0;
  int mHandle = 0;
};

#endif
