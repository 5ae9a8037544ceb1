/*
 * Finds a chunk's parent from nesting depth alone, with mContexts as the path from the top chunk
 * down to the one read last. checkFields() must accept a level before headerFromFields() cuts or
 * extends the path, because a level that is too deep would leave the path unchanged.
 * parentContext() then reads the slot above the last, and setContext() fills the last.
 */
#include "assets/ChuffHeaderFormatWithLevels.h"

#include "assets/ChuffError.h"
#include "assets/ChuffHeaderFormatMap.h"
#include "assets/ChuffWith.h"

ChuffHeaderFormatWithLevels::~ChuffHeaderFormatWithLevels() = default;

bool ChuffHeaderFormatWithLevels::setLevelField(int16_t index) {
  claimRole(mLevelIndex, index, false, "<level>");
  return true;
}

void ChuffHeaderFormatWithLevels::setHeader(const ChuffChunkHeader& header, uint32_t bodyLength) {
  if (mLevelIndex < 0) throw ChuffHeaderError();
  ChuffHeaderFormat::setHeader(header, bodyLength);
  if (auto levelled = dynamic_cast<const ChuffChunkHeaderWithLevels*>(&header)) {
    levelField()->setNumber(static_cast<uint32_t>(levelled->mLevel));
  }
}

void ChuffHeaderFormatWithLevels::writeSpec(ChuffOStream& out) {
  if (mLevelIndex < 0) throw ChuffHeaderError();
  ChuffHeaderFormat::writeSpec(out);
  writeEntry(out, 'N', mLevelIndex);
}

bool ChuffHeaderFormatWithLevels::checkFields() const {
  xbin* level = levelField();
  // After a chunk of level 2 the path holds three slots, so levels 0 to 3 pass. The first chunk of
  // a file must have level 0.
  return !level || level->number() <= mContexts.size();
}

std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormatWithLevels::headerFromFields() {
  ChuffStringField* type = typeField();
  xbin* levelNumber = levelField();
  uint32_t level = levelNumber ? levelNumber->number() : 0;
  if (level == mContexts.size()) {
    mContexts.push_back(nullptr);
  } else if (level < mContexts.size()) {
    // Going back up drops the deeper slots and clears the one that held the earlier sibling's
    // context: with levels 0, 1, 2 read, another level 1 leaves two slots, the last null.
    mContexts.resize(size_t(level) + 1);
    mContexts[level] = nullptr;
  }
  return std::make_unique<ChuffChunkHeaderWithLevels>(type ? type->value() : std::string(),
                                                      static_cast<int32_t>(level));
}

bool ChuffHeaderFormatWithLevels::parentContext(void*& context, bool& parentSkipped) {
  // A top-level chunk has one slot and no parent, which differs from a skipped parent, whose slot
  // is null.
  if (mContexts.size() < 2) {
    context = nullptr;
    parentSkipped = false;
  } else {
    context = mContexts[mContexts.size() - 2];
    parentSkipped = context == nullptr;
  }
  return true;
}

void ChuffHeaderFormatWithLevels::setContext(void* context) {
  if (!mContexts.empty()) mContexts.back() = context;
}

bool ChuffHeaderFormatWithLevels::parseSpecEntry(ChuffSpecCursor& cursor, ChuffHeaderFormatMap& map) {
  char letter = cursor.next();
  if (letter == 'N') {
    return parseIntegerEntry(cursor, map, [this](int16_t index) { return setLevelField(index); });
  }
  if (letter != '\0') cursor.back();
  return ChuffHeaderFormat::parseSpecEntry(cursor, map);
}

std::unique_ptr<Chuff> ChuffHeaderFormatWithLevels::makeChuff(std::unique_ptr<ChuffIO> io) {
  // The format hands itself over, so its caller must have given up ownership first.
  return std::make_unique<ChuffWith<ChuffHeaderFormatWithLevels>>(
      std::unique_ptr<ChuffHeaderFormatWithLevels>(this), std::move(io));
}

std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormatWithLevels::createHeader(const ChuffChunkHeader& tmpl,
                                                                            const ChuffChunkHeader* parent,
                                                                            const ChuffChunkWriter&) {
  return std::make_unique<ChuffChunkHeaderWithLevels>(tmpl, parent);
}
