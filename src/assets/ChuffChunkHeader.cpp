/*
 * Derives the header of a chunk to be written from a template and an optional parent. Values in a
 * template of the same class win; otherwise the parent decides, and its class is found by
 * dynamic_cast.
 */
#include "assets/ChuffChunkHeader.h"

#include "assets/ChuffError.h"

ChuffChunkHeader::~ChuffChunkHeader() = default;

ChuffChunkHeaderWithLevels::ChuffChunkHeaderWithLevels(const ChuffChunkHeader& tmpl,
                                                       const ChuffChunkHeader* parent)
    : ChuffChunkHeader(tmpl.mType) {
  if (auto levelled = dynamic_cast<const ChuffChunkHeaderWithLevels*>(&tmpl)) {
    mLevel = levelled->mLevel;
  } else if (!parent) {
    mLevel = 0;
  } else if (auto parentLevel = dynamic_cast<const ChuffChunkHeaderWithLevels*>(parent)) {
    // A parent at level 2 gives 3. Adding as unsigned avoids signed overflow at INT32_MAX.
    mLevel = static_cast<int32_t>(static_cast<uint32_t>(parentLevel->mLevel) + 1u);
  } else {
    mLevel = 1;
  }
}

ChuffChunkHeaderWithIDs::ChuffChunkHeaderWithIDs(const ChuffChunkHeader& tmpl,
                                                 const ChuffChunkHeader* parent)
    : ChuffChunkHeader(tmpl.mType) {
  if (auto withIDs = dynamic_cast<const ChuffChunkHeaderWithIDs*>(&tmpl)) {
    mID = withIDs->mID;
    mParentID = withIDs->mParentID;
  } else if (!parent) {
    // mID keeps its initial 0 here and in the next branch.
    mParentID = 0;
  } else if (auto parentIDs = dynamic_cast<const ChuffChunkHeaderWithIDs*>(parent)) {
    mParentID = parentIDs->mID;
  } else {
    throw ChuffHeaderError();
  }
}
