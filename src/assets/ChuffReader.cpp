/*
 * Opens a CHUFF or Caligari file and hands its chunks, one after another, to chunk readers
 * registered by type. The open calls wrap their input as a ChuffIO, and readHeader() picks the
 * format from the first line. readAll() repeats readOne(), which works in a fixed order: fields,
 * check, header, parent, reader, body. Contexts returned by chunk readers are kept in the format
 * and given to child chunks. The failure flag lives in mChuff, so it lasts as long as the file is
 * open.
 */
#include "assets/ChuffReader.h"

#include "assets/ChuffField.h"
#include "assets/ChuffHeaderFormat.h"
#include "assets/ChuffIOPacked.h"
#include "assets/ChuffSpecCursor.h"

#include <memory>
#include <sstream>

namespace {

const char kChuffPrefix[] = "CHUFF/";
const char kCaligariPrefix[] = "Caligari";

bool startsWith(const std::string& text, const char* prefix) {
  // compare() stops at the end of the text, so a text shorter than the prefix just does not match.
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

ChuffReader::ChuffReader() = default;
ChuffReader::~ChuffReader() = default;

bool ChuffReader::openGameFile(const std::string& name, const std::string& fileType, uint32_t major, uint32_t minor,
                               bool direct) {
  trace() << "------------------ new CHUFF " << name << " ------------------" << std::endl;
  auto io = std::make_unique<ChuffIOPacked>(name, direct);
  if (!io->isOpen()) {
    trace() << "(couldn't open)" << std::endl;
    return false;
  }
  return readHeader(std::move(io), fileType, major, minor);
}

bool ChuffReader::openFile(std::istream& in, const std::string& fileType, uint32_t major, uint32_t minor) {
  trace() << "------------------ new CHUFF  ------------------" << std::endl;
  // The stream is held by reference and must stay alive until close().
  return readHeader(std::make_unique<ChuffIOIStream>(in), fileType, major, minor);
}

bool ChuffReader::openStdioFile(FILE* file, const std::string& fileType, uint32_t major, uint32_t minor) {
  if (!file) return false;
  trace() << "------------------ new CHUFF  ------------------" << std::endl;
  return readHeader(std::make_unique<ChuffIOIFile>(file), fileType, major, minor);
}

bool ChuffReader::readHeader(std::unique_ptr<ChuffIO> io, const std::string& fileType, uint32_t major,
                             uint32_t) {
  // An open file must be closed before another can be read.
  if (mChuff || !io) return false;
  std::string line;
  if (!io->readLine(line)) return false;
  if (startsWith(line, kChuffPrefix)) {
    ChuffSpecCursor cursor(line, std::char_traits<char>::length(kChuffPrefix));
    uint32_t fileMajor = 0;
    uint32_t fileMinor = 0;
    // The type must match and the file's major version may not exceed the caller's; minor versions
    // are not compared. Asked for major 2, V1.9 and V2.7 pass and V3.0 does not. The cursor then
    // stands at the rest of the line, from which the format is built.
    if (!cursor.consume(fileType + ":V") || !parseDecimal(cursor, fileMajor) || !cursor.consume(".") ||
        !parseDecimal(cursor, fileMinor) || fileMajor > major) {
      return false;
    }
    mMajor = fileMajor;
    mMinor = fileMinor;
    mChuff = ChuffHeaderFormat::createChuff(cursor, std::move(io));
    return mChuff != nullptr;
  }
  if (startsWith(line, kCaligariPrefix)) {
    mChuff = ChuffHeaderFormat::createCaligariChuff(std::move(io));
    return mChuff != nullptr;
  }
  return false;
}

bool ChuffReader::isFailed() const { return mChuff && mChuff->failed(); }

bool ChuffReader::setFailed(bool failed) {
  // Without an open file the flag is not kept, though the argument still comes back.
  if (mChuff) mChuff->setFailed(failed);
  return failed;
}

// Lets go of the format and the input; registered readers stay for the next file.
void ChuffReader::close() { mChuff.reset(); }

ChuffHeaderFormat* ChuffReader::format() const { return mChuff ? mChuff->format() : nullptr; }

bool ChuffReader::skipBody(uint32_t length) {
  bool skipped = mChuff->io() && mChuff->io()->skip(length);
  setFailed(!skipped);
  return skipped;
}

bool ChuffReader::readOne() {
  ChuffIStream* input = mChuff && mChuff->io() ? mChuff->io()->input() : nullptr;
  ChuffHeaderFormat* format = this->format();
  if (!input || !format) {
    setFailed(true);
    return false;
  }
  trace() << "----- new chunk -----" << std::endl;

  // Only an end of input right at a chunk boundary is the normal end; a
  // header cut off part-way is a broken file.
  std::istream& in = input->stream();
  // eof() comes first because peek() on a stream already marked as ended sets failbit, and a
  // normal end would look broken if readOne() were called again.
  if (in.eof() || std::istream::traits_type::eq_int_type(in.peek(), std::istream::traits_type::eof())) {
    bool broken = in.bad() || in.fail();
    setFailed(broken);
    trace() << (broken ? "ChuffReader::readOne() couldn't read chunk header" : "Reached normal EOF") << std::endl;
    return false;
  }
  if (!format->readFields(*input)) {
    setFailed(true);
    trace() << "ChuffReader::readOne() couldn't read chunk header" << std::endl;
    return false;
  }
  // Has to run before headerFromFields(), which enters the chunk among those already read.
  if (!format->checkFields()) {
    setFailed(true);
    trace() << "ChuffReader::readOne() chunk header does not fit the chunks before it" << std::endl;
    return false;
  }
  format->dumpHeader();

  std::unique_ptr<ChuffChunkHeader> header = format->headerFromFields();
  uint32_t length = format->chunkLength();
  if (!header) {
    trace() << "skipping chunk without an ID" << std::endl;
    // A skip that works answers true, so readAll() goes on with the next chunk.
    return skipBody(length);
  }

  void* parentContext = nullptr;
  bool parentSkipped = false;
  // A false answer means no parent could be looked up, and the chunk is read with a null context.
  // A skipped chunk keeps a null context itself, so its whole subtree is skipped with it.
  if (format->parentContext(parentContext, parentSkipped) && parentSkipped) {
    trace() << "skipping because we skipped parent chunk" << std::endl;
    return skipBody(length);
  }

  auto found = mReaders.find(header->mType);
  ChuffChunkReader* reader = found != mReaders.end() ? found->second : mDefaultReader;
  if (!reader) {
    trace() << "skipping, no registered reader for type " << header->mType << std::endl;
    return skipBody(length);
  }

  ChuffStringField body;
  bool read;
  {
    TraceSilencer<'c'> quiet;
    read = readFixedString(body, *input, length);
  }
  if (!read) {
    trace() << "ChuffReader::readOne() couldn't read specified data length" << std::endl;
    setFailed(true);
    return false;
  }

  // The chunk reader gets a copy of the body in a stream of its own, so reading too little or too
  // much cannot shift where the next header starts.
  std::stringstream bodyStream(body.value(), std::ios::in | std::ios::out | std::ios::binary);
  ChuffIStream bodyInput(bodyStream);
  void* context = reader->readChunk(*header, parentContext, length, bodyInput);
  // Chunk readers report trouble through fail(). A null result leaves the chunk's context null, so
  // its children will be skipped.
  if (isFailed()) return false;
  if (context) format->setContext(context);
  return true;
}

bool ChuffReader::readAll() {
  while (readOne()) {
  }
  return !isFailed();
}

bool ChuffReader::registerReader(ChuffChunkReader* reader, const std::string& type) {
  // The first reader of a type stays and a second is refused. The map holds plain pointers, so a
  // reader must be unregistered before it is destroyed.
  return reader && mReaders.emplace(type, reader).second;
}

bool ChuffReader::setDefaultReader(ChuffChunkReader* reader) {
  // A default already set must be unregistered before another can take its place.
  if (mDefaultReader) return false;
  mDefaultReader = reader;
  return true;
}

bool ChuffReader::unregisterReader(ChuffChunkReader* reader) {
  // One call takes away one registration, the default role before a type.
  if (reader && reader == mDefaultReader) {
    mDefaultReader = nullptr;
    return true;
  }
  for (auto entry = mReaders.begin(); entry != mReaders.end(); ++entry) {
    if (entry->second == reader) {
      mReaders.erase(entry);
      return true;
    }
  }
  return false;
}

ChuffChunkReader::ChuffChunkReader(ChuffReader& reader, const std::string& type) : mReader(reader) {
  // If the type is taken, the earlier reader keeps it and goes on getting its chunks.
  mReader.registerReader(this, type);
}

ChuffChunkReader::ChuffChunkReader(ChuffReader& reader) : mReader(reader) { mReader.setDefaultReader(this); }

// Uses mReader, so the ChuffReader must outlive its chunk readers.
ChuffChunkReader::~ChuffChunkReader() { mReader.unregisterReader(this); }

void ChuffChunkReader::fail() { mReader.setFailed(true); }

bool ChuffChunkReader::failed() const { return mReader.isFailed(); }
