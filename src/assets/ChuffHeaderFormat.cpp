/*
 * Builds a chunk-header layout, either field by field in code or from the spec in a file's header
 * line, and then reads and writes headers through it. createChuff picks a format from the spec's
 * letters; parseSpec collects the entries in a ChuffHeaderFormatMap, which adds them in offset
 * order and claims their roles. Fields sit back to back, so padTo has to fill the gaps. Once a
 * spec is written or parsed the format is frozen, and its fields serve as the buffer that one
 * header after another passes through.
 */
#include "assets/ChuffHeaderFormat.h"

#include "assets/ChuffError.h"
#include "assets/ChuffHeaderFormatFactory.h"
#include "assets/ChuffHeaderFormatMap.h"
#include "assets/ChuffWith.h"

#include <cctype>
#include <cstdint>

namespace {

const char kCaligariSpec[] = ",S20,T4,I8.4,P12.4,L16.4";

}  // namespace

ChuffHeaderFormat::ChuffHeaderFormat() = default;
ChuffHeaderFormat::~ChuffHeaderFormat() = default;

void ChuffHeaderFormat::checkNotFrozen() const {
  if (mFrozen) throw ChuffHeaderError();
}

int16_t ChuffHeaderFormat::addField(const std::string& name, std::unique_ptr<ChuffField> field) {
  checkNotFrozen();
  // The limit keeps every index within int16_t, where -1 is left to mean that no field has the
  // role.
  if (!field || mEntries.size() >= static_cast<size_t>(INT16_MAX)) throw ChuffHeaderError();
  // Summed in 64 bits, so a header size past UINT32_MAX is noticed instead of wrapping round.
  uint64_t end = uint64_t(mHeaderSize) + field->size();
  if (end > UINT32_MAX) throw ChuffHeaderError();
  Entry entry;
  entry.mName = name;
  entry.mNamed = !name.empty();
  entry.mField = std::move(field);
  entry.mOffset = mHeaderSize;
  mEntries.push_back(std::move(entry));
  mHeaderSize = static_cast<uint32_t>(end);
  return static_cast<int16_t>(mEntries.size() - 1);
}

void ChuffHeaderFormat::claimRole(int16_t& role, int16_t index, bool stringRole, const char* name) {
  checkNotFrozen();
  if (index < 0 || static_cast<size_t>(index) >= mEntries.size()) throw ChuffHeaderError();
  ChuffField* field = mEntries[index].mField.get();
  bool fits = stringRole ? dynamic_cast<ChuffStringField*>(field) != nullptr : dynamic_cast<xbin*>(field) != nullptr;
  // A role is claimed once, and by a field of the right kind; typeField and integerField rely on
  // this check for their static_cast.
  if (!fits || role != -1) throw ChuffHeaderError();
  role = index;
  mEntries[index].mName = name;
}

bool ChuffHeaderFormat::setTypeField(int16_t index) {
  claimRole(mTypeIndex, index, true, "<type>");
  return true;
}

bool ChuffHeaderFormat::setLengthField(int16_t index) {
  claimRole(mLengthIndex, index, false, "<length>");
  return true;
}

bool ChuffHeaderFormat::setA(int32_t a) {
  checkNotFrozen();
  mA = a;
  return true;
}

void ChuffHeaderFormat::padTo(uint32_t offset) {
  if (mHeaderSize >= offset) return;
  uint32_t gap = offset - mHeaderSize;
  // With the header ending at 4 and the next field at 8, the gap of 4 gives a ChuffU32; a gap of 3
  // gives an fstring of width 3. Either one writes zero bytes until a read changes it.
  std::unique_ptr<ChuffField> filler = makeUnsignedField(gap);
  if (!filler) filler = std::make_unique<fstring>(gap);
  addField(std::move(filler));
}

ChuffStringField* ChuffHeaderFormat::typeField() const {
  return mTypeIndex < 0 ? nullptr : static_cast<ChuffStringField*>(mEntries[mTypeIndex].mField.get());
}

xbin* ChuffHeaderFormat::integerField(int16_t index) const {
  return index < 0 ? nullptr : static_cast<xbin*>(mEntries[index].mField.get());
}

xbin* ChuffHeaderFormat::lengthField() const { return integerField(mLengthIndex); }

uint32_t ChuffHeaderFormat::chunkLength() const {
  xbin* length = lengthField();
  return length ? length->number() : 0;
}

void ChuffHeaderFormat::setHeader(const ChuffChunkHeader& header, uint32_t bodyLength) {
  if (mTypeIndex < 0 || mLengthIndex < 0) throw ChuffHeaderError();
  typeField()->setValue(header.mType);
  // No range check happens here: a body length too large for the field throws ChuffOError when
  // writeFields encodes it.
  lengthField()->setNumber(bodyLength);
}

void ChuffHeaderFormat::writeFields(ChuffOStream& out) const {
  for (const Entry& entry : mEntries) entry.mField->write(out);
}

void ChuffHeaderFormat::writeEntry(ChuffOStream& out, char letter, int16_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= mEntries.size()) throw ChuffHeaderError();
  const Entry& entry = mEntries[index];
  uint32_t width = entry.mField->size();
  if (width == 0) throw ChuffHeaderError();
  out.writeBytes(std::string(",") + letter);
  if (letter == 'F') out.writeBytes(entry.mName + ".");
  // Offset 0 is left out because parsePosition assumes it: a 4-byte type field at the start gives
  // T4, a 4-byte length field at 16 gives L16.4.
  if (entry.mOffset != 0) {
    writeDecimal(out, entry.mOffset);
    out.writeBytes(".", 1);
  }
  writeDecimal(out, width);
}

void ChuffHeaderFormat::writeSpec(ChuffOStream& out) {
  if (mTypeIndex < 0 || mLengthIndex < 0) throw ChuffHeaderError();
  mFrozen = true;
  out.writeBytes(",S", 2);
  writeDecimal(out, mHeaderSize);
  writeEntry(out, 'T', mTypeIndex);
  writeEntry(out, 'L', mLengthIndex);
  // The default of 1 needs no entry. The cast makes a negative value large, so -1 is written as
  // 4294967295.
  if (static_cast<uint32_t>(mA) > 1) {
    out.writeBytes(",A", 2);
    writeDecimal(out, static_cast<uint32_t>(mA));
  }
  for (size_t i = 0; i < mEntries.size(); ++i) {
    // Unnamed fields, such as the fillers from padTo, are passed over; a reader rebuilds the
    // fillers from the gaps between offsets and from the S size.
    if (mEntries[i].mNamed) writeEntry(out, 'F', static_cast<int16_t>(i));
  }
}

bool ChuffHeaderFormat::readFields(ChuffIStream& in) {
  std::istream& stream = in.stream();
  // A header of no bytes (no fields, or only fields of width 0) reads
  // nothing: taken as read, the same empty chunk would follow for ever.
  if (mEntries.empty() || mHeaderSize == 0) {
    stream.setstate(stream.rdbuf() ? std::ios::failbit : std::ios::failbit | std::ios::badbit);
    return false;
  }
  for (size_t i = 0; i < mEntries.size(); ++i) {
    if (!mEntries[i].mField->read(in)) {
      // A failure after the first field means the header was cut short, so the stream is marked
      // failed. When the first field fails, the stream keeps the state that read left it in.
      if (i > 0) stream.setstate(std::ios::failbit);
      return false;
    }
  }
  return true;
}

bool ChuffHeaderFormat::checkFields() const { return true; }

std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormat::headerFromFields() {
  ChuffStringField* type = typeField();
  return std::make_unique<ChuffChunkHeader>(type ? type->value() : std::string());
}

bool ChuffHeaderFormat::parentContext(void*& context, bool& parentSkipped) {
  context = nullptr;
  parentSkipped = false;
  return true;
}

void ChuffHeaderFormat::setContext(void*) {}

// Takes ownership of this object, so the format must be on the heap and its previous owner must
// have released it, as createChuff does; otherwise it would be deleted twice.
std::unique_ptr<Chuff> ChuffHeaderFormat::makeChuff(std::unique_ptr<ChuffIO> io) {
  return std::make_unique<ChuffWith<ChuffHeaderFormat>>(std::unique_ptr<ChuffHeaderFormat>(this), std::move(io));
}

std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormat::createHeader(const ChuffChunkHeader& tmpl,
                                                                  const ChuffChunkHeader*,
                                                                  const ChuffChunkWriter&) {
  return std::make_unique<ChuffChunkHeader>(tmpl.mType);
}

void ChuffHeaderFormat::dumpHeader() const {
  std::ostream& out = trace();
  out << "Chunk header: ";
  for (size_t i = 0; i < mEntries.size(); ++i) {
    if (i > 0) out << ", ";
    out << mEntries[i].mName << "(";
    mEntries[i].mField->print(out) << ")";
  }
  out << std::endl;
}

bool ChuffHeaderFormat::parsePosition(ChuffSpecCursor& cursor, uint32_t& offset, uint32_t& width) {
  uint32_t first = 0;
  // The text 16.4 gives offset 16 and width 4, while a lone 4 is a width at offset 0. The outputs
  // are set only once the whole position has parsed.
  if (!parseDecimal(cursor, first)) return false;
  if (cursor.peek() != '.') {
    offset = 0;
    width = first;
    return true;
  }
  cursor.next();
  uint32_t second = 0;
  if (!parseDecimal(cursor, second)) return false;
  offset = first;
  width = second;
  return true;
}

bool ChuffHeaderFormat::parseIntegerEntry(ChuffSpecCursor& cursor, ChuffHeaderFormatMap& map,
                                          std::function<bool(int16_t)> setter) {
  uint32_t offset = 0;
  uint32_t width = 0;
  if (!parsePosition(cursor, offset, width)) return false;
  std::unique_ptr<xbin> field = makeUnsignedField(width);
  if (!field) return false;
  // The setter is only stored here; applyTo calls it once the field has an index.
  return map.add(std::string(), std::move(field), offset, std::move(setter));
}

bool ChuffHeaderFormat::parseSpecEntry(ChuffSpecCursor& cursor, ChuffHeaderFormatMap& map) {
  char letter = cursor.next();
  uint32_t number = 0;
  uint32_t offset = 0;
  switch (letter) {
    case 'A':
      if (!parseDecimal(cursor, number)) return false;
      // Takes effect at once, while the fields wait in the map, so the last of several A entries
      // wins.
      return setA(static_cast<int32_t>(number));
    case 'S':
      if (!parseDecimal(cursor, number)) return false;
      map.setHeaderSize(number);
      return true;
    case 'T':
      if (!parsePosition(cursor, offset, number)) return false;
      return map.add(std::string(), std::make_unique<fstring>(number), offset,
                     [this](int16_t index) { return setTypeField(index); });
    case 'L':
      return parseIntegerEntry(cursor, map, [this](int16_t index) { return setLengthField(index); });
    case 'F': {
      std::string name;
      // The name ends at the first dot, so a name read from a spec contains neither a dot nor a
      // comma.
      while (cursor.peek() != '.') {
        if (cursor.peek() == ',' || cursor.atEnd()) return false;
        name.push_back(cursor.next());
      }
      cursor.next();
      if (!parsePosition(cursor, offset, number)) return false;
      return map.add(name.empty() ? std::string() : name, std::make_unique<fstring>(number), offset);
    }
    default:
      // The character may be the comma that starts the next entry, as in two commas in a row;
      // putting it back keeps that entry from being lost.
      if (letter != '\0') cursor.back();
      return false;
  }
}

bool ChuffHeaderFormat::parseSpec(ChuffSpecCursor& cursor) {
  ChuffHeaderFormatMap map;
  while (cursor.peek() == ',') {
    cursor.next();
    // An unknown or malformed entry is passed over and does not by itself refuse the spec; the
    // map's checks below decide.
    if (!parseSpecEntry(cursor, map)) cursor.skipToComma();
  }
  // Whitespace, control bytes and bytes above 127 may trail the spec; any other character stops
  // the loop and refuses it.
  while (!cursor.atEnd()) {
    unsigned char ch = static_cast<unsigned char>(cursor.peek());
    if (!std::isspace(ch) && ch >= 32 && ch <= 127) break;
    cursor.next();
  }
  if (!cursor.atEnd() || !map.isConsistent() || !map.applyTo(*this)) return false;
  // Comes last because applyTo adds fields and claims roles, which throw on a frozen format.
  mFrozen = true;
  return true;
}

std::unique_ptr<Chuff> ChuffHeaderFormat::createChuff(ChuffSpecCursor& cursor, std::unique_ptr<ChuffIO> io) {
  ChuffHeaderFormatFactory* base = nullptr;
  ChuffHeaderFormatFactory* derived = nullptr;
  // The letters are scanned on a copy, so parseSpec still starts at the first comma. Two different
  // derived factories in one spec refuse it.
  ChuffSpecCursor scan = cursor;
  while (scan.peek() == ',') {
    scan.next();
    ChuffHeaderFormatFactory* factory = formatFactoryFor(scan.next());
    scan.skipToComma();
    if (!factory) continue;
    ChuffHeaderFormatFactory*& slot = factory->isBase() ? base : derived;
    if (slot && slot != factory) return nullptr;
    slot = factory;
  }
  // One letter of a derived layout is enough to choose it over the base, however many base letters
  // the spec has.
  std::unique_ptr<ChuffHeaderFormat> format =
      derived ? derived->create() : base ? base->create() : std::make_unique<ChuffHeaderFormat>();
  if (!format->parseSpec(cursor)) return nullptr;
  return format.release()->makeChuff(std::move(io));
}

std::unique_ptr<Chuff> ChuffHeaderFormat::createCaligariChuff(std::unique_ptr<ChuffIO> io) {
  ChuffSpecCursor cursor(kCaligariSpec);
  return createChuff(cursor, std::move(io));
}
