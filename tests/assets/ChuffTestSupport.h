/*
 * Lets a test of chunk reading see what its reader was given and in which order. Each call appends
 * one entry to a log that the test owns and that must outlive the reader, so order and nesting can
 * be compared as plain strings.
 */
#ifndef QV_TESTS_ASSETS_CHUFFTESTSUPPORT_H
#define QV_TESTS_ASSETS_CHUFFTESTSUPPORT_H

#include "assets/ChuffChunkWriter.h"
#include "assets/ChuffReader.h"
#include "support/ChuffBytesWriter.h"

#include <string>
#include <vector>

namespace chufftest {

using BytesWriter = qvtest::ChuffBytesWriter;

// Records every chunk it is given as "tag:body<parent's label" and hands its
// children a context labelled tag:body, unless the body is "none".
class RecordingReader : public ChuffChunkReader {
public:
  RecordingReader(ChuffReader& reader, std::vector<std::string>& log) : ChuffChunkReader(reader), mLog(log) {}
  RecordingReader(ChuffReader& reader, const std::string& type, std::vector<std::string>& log)
      : ChuffChunkReader(reader, type), mLog(log) {}

  void* readChunk(const ChuffChunkHeader& header, void* parent, uint32_t length, ChuffIStream& body) override {
    std::string bytes;
    body.readBytes(bytes, length);
    std::string entry = header.mType + ":" + bytes;
    // The cast is unchecked: whatever handed out this parent must have returned a std::string
    // pointer.
    if (parent) entry += "<" + *static_cast<std::string*>(parent);
    mLog.push_back(entry);
    if (bytes == "fail") fail();
    if (bytes == "none") return nullptr;
    mLabels.push_back(std::make_unique<std::string>(header.mType + ":" + bytes));
    return mLabels.back().get();
  }

private:
  std::vector<std::string>& mLog;
  // Growing this vector moves the pointers, not the strings, so a label handed out as a parent
  // stays valid while the reader lives.
  std::vector<std::unique_ptr<std::string>> mLabels;
};

}  // namespace chufftest

#endif
