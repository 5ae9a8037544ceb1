/*
 * Reads and writes chunk headers that name their parent by ID. While reading, checkFields() turns
 * down a repeated ID, headerFromFields() then enters the new ID in mContexts with a null context
 * and points mCurrent at it, and setContext() fills that entry. parentContext() looks the parent
 * up in the same map, so a chunk finds its parent's context if the parent came earlier in the
 * file. When writing, createHeader() settles the ID and setHeader() copies it into the fields.
 */
#include "assets/ChuffHeaderFormatWithIDs.h"

#include "assets/ChuffChunkWriter.h"
#include "assets/ChuffError.h"
#include "assets/ChuffHeaderFormatMap.h"
#include "assets/ChuffWith.h"

ChuffHeaderFormatWithIDs::~ChuffHeaderFormatWithIDs() = default;

bool ChuffHeaderFormatWithIDs::setIDField(int16_t index) {
  claimRole(mIDIndex, index, false, "<ID>");
  return true;
}

bool ChuffHeaderFormatWithIDs::setParentField(int16_t index) {
  claimRole(mParentIndex, index, false, "<parent>");
  return true;
}

void* ChuffHeaderFormatWithIDs::contextOf(int32_t id) const {
  auto found = mContexts.find(id);
  return found == mContexts.end() ? nullptr : found->second;
}

void ChuffHeaderFormatWithIDs::setHeader(const ChuffChunkHeader& header, uint32_t bodyLength) {
  if (mIDIndex < 0) throw ChuffHeaderError();
  ChuffHeaderFormat::setHeader(header, bodyLength);
  // A header of another type leaves the ID and parent fields as they are. A negative ID goes in as
  // unsigned: -1 becomes 4294967295.
  if (auto withIDs = dynamic_cast<const ChuffChunkHeaderWithIDs*>(&header)) {
    idField()->setNumber(static_cast<uint32_t>(withIDs->mID));
    if (xbin* parent = parentField()) parent->setNumber(static_cast<uint32_t>(withIDs->mParentID));
  }
}

void ChuffHeaderFormatWithIDs::writeSpec(ChuffOStream& out) {
  if (mIDIndex < 0) throw ChuffHeaderError();
  ChuffHeaderFormat::writeSpec(out);
  writeEntry(out, 'I', mIDIndex);
  if (mParentIndex >= 0) writeEntry(out, 'P', mParentIndex);
}

int32_t ChuffHeaderFormatWithIDs::readID() const {
  xbin* id = idField();
  return id ? static_cast<int32_t>(id->number()) : 0;
}

bool ChuffHeaderFormatWithIDs::checkFields() const {
  int32_t id = readID();
  // ID 0 passes although it cannot be entered: headerFromFields() answers it with null, and the
  // chunk is skipped instead of failing the file.
  return id == 0 || mContexts.count(id) == 0;
}

std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormatWithIDs::headerFromFields() {
  int32_t id = readID();
  xbin* parent = parentField();
  int32_t parentID = parent ? static_cast<int32_t>(parent->number()) : 0;
  if (id == 0 || mContexts.count(id)) {
    // With no current entry, a later setContext() does nothing instead of overwriting the context
    // of an earlier chunk.
    mCurrent = mContexts.end();
    return nullptr;
  }
  mCurrent = mContexts.emplace(id, nullptr).first;
  ChuffStringField* type = typeField();
  return std::make_unique<ChuffChunkHeaderWithIDs>(type ? type->value() : std::string(), id, parentID);
}

bool ChuffHeaderFormatWithIDs::parentContext(void*& context, bool& parentSkipped) {
  xbin* parent = parentField();
  if (!parent) return false;
  int32_t parentID = static_cast<int32_t>(parent->number());
  context = nullptr;
  parentSkipped = false;
  if (parentID == 0) return true;
  auto found = mContexts.find(parentID);
  // An unknown parent answers false. A known one with a null context was skipped or gave no
  // object, which marks its children for skipping.
  if (found == mContexts.end()) return false;
  context = found->second;
  parentSkipped = context == nullptr;
  return true;
}

void ChuffHeaderFormatWithIDs::setContext(void* context) {
  if (mCurrent != mContexts.end()) mCurrent->second = context;
}

bool ChuffHeaderFormatWithIDs::parseSpecEntry(ChuffSpecCursor& cursor, ChuffHeaderFormatMap& map) {
  char letter = cursor.next();
  if (letter == 'I') {
    return parseIntegerEntry(cursor, map, [this](int16_t index) { return setIDField(index); });
  }
  if (letter == 'P') {
    return parseIntegerEntry(cursor, map, [this](int16_t index) { return setParentField(index); });
  }
  // The base class must see the same letter, so it is put back first.
  if (letter != '\0') cursor.back();
  return ChuffHeaderFormat::parseSpecEntry(cursor, map);
}

std::unique_ptr<Chuff> ChuffHeaderFormatWithIDs::makeChuff(std::unique_ptr<ChuffIO> io) {
  // The result takes ownership of this object, so it must come from new and have no other owner.
  return std::make_unique<ChuffWith<ChuffHeaderFormatWithIDs>>(std::unique_ptr<ChuffHeaderFormatWithIDs>(this),
                                                               std::move(io));
}

std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormatWithIDs::createHeader(const ChuffChunkHeader& tmpl,
                                                                         const ChuffChunkHeader* parent,
                                                                         const ChuffChunkWriter& writer) {
  auto header = std::make_unique<ChuffChunkHeaderWithIDs>(tmpl, parent);
  // A header still without an ID takes the writer's number.
  if (header->mID == 0) header->mID = static_cast<int32_t>(writer.writerID());
  return header;
}
