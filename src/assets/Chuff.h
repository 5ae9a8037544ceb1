#ifndef QV_ASSETS_CHUFF_H
#define QV_ASSETS_CHUFF_H

#include "assets/ChuffChunkHeader.h"
#include "assets/ChuffIO.h"
#include "assets/Traceable.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

class ChuffHeaderFormat;

// One open CHUFF file: its byte source or sink, its header format and a
// failure flag. Once failed, a file written by path keeps nothing of what
// was written and every later write is refused.
class Chuff : public Traceable<'c'> {
public:
  Chuff(ChuffHeaderFormat* format, std::unique_ptr<ChuffIO> io);
  virtual ~Chuff();
  Chuff(const Chuff&) = delete;
  Chuff& operator=(const Chuff&) = delete;

  // Opening a sink; each is refused when the file has a source or sink already.
  virtual bool createFile(const std::string& path);
  virtual bool attachStream(std::ostream& out);
  virtual bool attachStdioFile(FILE* file);
  // Closes and forgets the source or sink; false when the file failed or a
  // sink could not get every byte to its destination.
  virtual bool close();
  // Marks the file failed (abandoning what the sink wrote) or good again.
  virtual void setFailed(bool failed);
  // Writes one chunk header. A value too large for its field throws
  // ChuffOError; the file is failed first and nothing of the header is written.
  virtual bool writeChunkHeader(const ChuffChunkHeader& header, uint32_t bodyLength);
  virtual bool writeBytes(const std::string& bytes);

  bool failed() const { return !mGood; }
  // The system's error number of the sink's call by which the file was last
  // refused (its creation, a write, the close or the rename that puts it in
  // place); 0 when no system call failed, as for a value too large for its
  // field. A new sink starts it again.
  int systemError() const { return mSystemError; }
  ChuffHeaderFormat* format() const { return mFormat; }
  ChuffIO* io() const { return mIO.get(); }
  // A number for each chunk writer of this file, non-zero and never repeated.
  uint32_t nextWriterID();

protected:
  void forgetFormat() { mFormat = nullptr; }

private:
  void keepSystemError();

  bool mGood = true;
  int mSystemError = 0;
  std::unique_ptr<ChuffIO> mIO;
  ChuffHeaderFormat* mFormat;
  int mUncaughtAtStart;
  uint32_t mLastWriterID = 0;
};

#endif
