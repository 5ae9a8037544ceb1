#ifndef QV_ASSETS_CHUFFCHUNKHEADER_H
#define QV_ASSETS_CHUFFCHUNKHEADER_H

#include <cstdint>
#include <string>

// The in-memory record of one chunk header, as the reader hands it to the
// chunk readers and as a writer makes it for the chunk it writes. Whether a
// record carries a level or IDs is told by its class.
class ChuffChunkHeader {
public:
  ChuffChunkHeader() = default;
  explicit ChuffChunkHeader(std::string type) : mType(std::move(type)) {}
  virtual ~ChuffChunkHeader();

  std::string mType;  // the chunk's type tag
};

// A header of the level layout: 0 at the top, a child one more than its parent.
class ChuffChunkHeaderWithLevels : public ChuffChunkHeader {
public:
  ChuffChunkHeaderWithLevels(std::string type, int32_t level)
      : ChuffChunkHeader(std::move(type)), mLevel(level) {}
  // For writing: the template's type, and its level when it has one; else 0
  // at the top, the parent's level plus 1 below a parent with a level, and
  // 1 below a plain parent.
  ChuffChunkHeaderWithLevels(const ChuffChunkHeader& tmpl, const ChuffChunkHeader* parent);

  int32_t mLevel = 0;
};

// A header of the ID layout: the chunk's own ID and its parent's; 0 is none.
class ChuffChunkHeaderWithIDs : public ChuffChunkHeader {
public:
  ChuffChunkHeaderWithIDs(std::string type, int32_t id, int32_t parentID)
      : ChuffChunkHeader(std::move(type)), mID(id), mParentID(parentID) {}
  // For writing: the template's type, and its IDs when it has them; else ID 0
  // and the parent's ID (0 at the top). A parent without IDs throws
  // ChuffHeaderError.
  ChuffChunkHeaderWithIDs(const ChuffChunkHeader& tmpl, const ChuffChunkHeader* parent);

  int32_t mID = 0;
  int32_t mParentID = 0;
};

#endif
