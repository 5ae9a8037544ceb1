#ifndef QV_TESTS_ASSETS_CHUFFTESTSUPPORT_H
#define QV_TESTS_ASSETS_CHUFFTESTSUPPORT_H

#include "assets/ChuffChunkWriter.h"
#include "assets/ChuffReader.h"

#include <string>
#include <vector>

namespace chufftest {

// A chunk writer with a fixed tag and body.
class BytesWriter : public ChuffChunkWriter {
public:
  BytesWriter(Chuff& chuff, std::string tag, std::string body)
      : ChuffChunkWriter(chuff), mTag(std::move(tag)), mBody(std::move(body)) {}
  BytesWriter(ChuffChunkWriter& parent, std::string tag, std::string body)
      : ChuffChunkWriter(parent), mTag(std::move(tag)), mBody(std::move(body)) {}
  bool writeBody(ChuffOStream& out) override {
    out.writeBytes(mBody);
    return mSucceed;
  }
  std::string chunkType() const override { return mTag; }
  void failBody() { mSucceed = false; }

private:
  std::string mTag;
  std::string mBody;
  bool mSucceed = true;
};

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
    if (parent) entry += "<" + *static_cast<std::string*>(parent);
    mLog.push_back(entry);
    if (bytes == "fail") fail();
    if (bytes == "none") return nullptr;
    mLabels.push_back(std::make_unique<std::string>(header.mType + ":" + bytes));
    return mLabels.back().get();
  }

private:
  std::vector<std::string>& mLog;
  std::vector<std::unique_ptr<std::string>> mLabels;
};

}  // namespace chufftest

#endif
