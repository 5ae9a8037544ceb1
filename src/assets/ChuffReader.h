#ifndef QV_ASSETS_CHUFFREADER_H
#define QV_ASSETS_CHUFFREADER_H

#include "assets/Chuff.h"
#include "assets/ChuffChunkHeader.h"
#include "assets/ChuffStream.h"
#include "assets/Traceable.h"

#include <cstdint>
#include <cstdio>
#include <istream>
#include <map>
#include <memory>
#include <string>

class ChuffChunkReader;
class ChuffHeaderFormat;

// Opens a CHUFF file (or a Caligari file), checks its header line, builds
// the header format the line describes, then reads the chunks one at a
// time and hands each to the chunk reader registered for its type tag.
// Chunks nobody reads are skipped, and so is everything nested in them.
// Files come from outside: a cut-off or inconsistent file fails, it never
// reads past what the input holds.
class ChuffReader : public Traceable<'c'> {
public:
  ChuffReader();
  virtual ~ChuffReader();
  ChuffReader(const ChuffReader&) = delete;
  ChuffReader& operator=(const ChuffReader&) = delete;

  // Each accepts a CHUFF header line of the file type whose major version is
  // at most the given one, or a Caligari header line.
  // A game file by name, through the game-file handle (a pak archive's
  // member or a loose file); direct allows a file-system path as well.
  virtual bool openGameFile(const std::string& name, const std::string& fileType, uint32_t major, uint32_t minor,
                            bool direct = false);
  virtual bool openFile(std::istream& in, const std::string& fileType, uint32_t major, uint32_t minor);
  virtual bool openStdioFile(FILE* file, const std::string& fileType, uint32_t major, uint32_t minor);
  // Opens a file of any byte source; the source is destroyed on failure.
  bool readHeader(std::unique_ptr<ChuffIO> io, const std::string& fileType, uint32_t major, uint32_t minor);

  // Reads and dispatches one chunk; true when the next one may be read.
  bool readOne();
  // Reads to the end; true unless the file failed.
  bool readAll();
  bool isFailed() const;
  bool setFailed(bool failed);
  void close();

  ChuffHeaderFormat* format() const;
  uint32_t majorVersion() const { return mMajor; }
  uint32_t minorVersion() const { return mMinor; }

  bool registerReader(ChuffChunkReader* reader, const std::string& type);
  bool setDefaultReader(ChuffChunkReader* reader);
  bool unregisterReader(ChuffChunkReader* reader);

private:
  bool skipBody(uint32_t length);

  std::unique_ptr<Chuff> mChuff;
  std::map<std::string, ChuffChunkReader*> mReaders;
  ChuffChunkReader* mDefaultReader = nullptr;
  uint32_t mMajor = 0;
  uint32_t mMinor = 0;
};

// Reads the chunks of one type tag (or, made without a tag, every chunk that
// has no reader of its own). Made after its ChuffReader and destroyed before.
class ChuffChunkReader {
public:
  ChuffChunkReader(ChuffReader& reader, const std::string& type);
  explicit ChuffChunkReader(ChuffReader& reader);
  virtual ~ChuffChunkReader();
  ChuffChunkReader(const ChuffChunkReader&) = delete;
  ChuffChunkReader& operator=(const ChuffChunkReader&) = delete;

  // Reads one chunk's body; returns the context its children receive, or
  // none to have them skipped.
  virtual void* readChunk(const ChuffChunkHeader& header, void* parentContext, uint32_t length,
                          ChuffIStream& body) = 0;

  // A chunk reader that meets bad data calls fail, which ends the reading.
  void fail();
  bool failed() const;

protected:
  ChuffReader& mReader;
};

#endif
