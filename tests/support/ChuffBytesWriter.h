#ifndef QV_TESTS_SUPPORT_CHUFFBYTESWRITER_H
#define QV_TESTS_SUPPORT_CHUFFBYTESWRITER_H

// A chunk writer for hand-made chunks. Header only, so that the shared test
// support does not depend on the asset library.

#include "assets/ChuffChunkWriter.h"

#include <string>
#include <utility>

namespace qvtest {

// A chunk writer with a fixed tag and body, at the top or under a parent;
// failBody makes its body report failure.
class ChuffBytesWriter : public ChuffChunkWriter {
public:
  ChuffBytesWriter(Chuff& chuff, std::string tag, std::string body)
      : ChuffChunkWriter(chuff), mTag(std::move(tag)), mBody(std::move(body)) {}
  ChuffBytesWriter(ChuffChunkWriter& parent, std::string tag, std::string body)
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

}  // namespace qvtest

#endif
