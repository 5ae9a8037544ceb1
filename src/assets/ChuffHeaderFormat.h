#ifndef QV_ASSETS_CHUFFHEADERFORMAT_H
#define QV_ASSETS_CHUFFHEADERFORMAT_H

#include "assets/ChuffChunkHeader.h"
#include "assets/ChuffField.h"
#include "assets/ChuffSpecCursor.h"
#include "assets/ChuffStream.h"
#include "assets/Traceable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Chuff;
class ChuffChunkWriter;
class ChuffHeaderFormatMap;
class ChuffIO;

// The chunk-header layout of one open CHUFF file: its fields in order, which
// of them holds the type tag and the body length, and the header spec that
// describes them in the file's header line. This base class knows no
// nesting: every chunk is a top-level chunk.
class ChuffHeaderFormat : public Traceable<'c'> {
public:
  struct Entry {
    std::string mName;
    bool mNamed = false;  // added with a name; a role's rename does not change it
    std::unique_ptr<ChuffField> mField;
    uint32_t mOffset = 0;
  };

  ChuffHeaderFormat();
  virtual ~ChuffHeaderFormat();
  ChuffHeaderFormat(const ChuffHeaderFormat&) = delete;
  ChuffHeaderFormat& operator=(const ChuffHeaderFormat&) = delete;

  // Writer side: fills the fields from a record before writing them.
  virtual void setHeader(const ChuffChunkHeader& header, uint32_t bodyLength);
  virtual void writeFields(ChuffOStream& out) const;
  // Writes the spec and freezes the format.
  virtual void writeSpec(ChuffOStream& out);

  // Reader side. readFields leaves the stream failed when it stops inside a
  // header; checkFields says whether the header just read fits the chunks
  // read before it (a corrupt nesting fails the file).
  virtual bool readFields(ChuffIStream& in);
  virtual bool checkFields() const;
  // A new record from the fields just read; none for a chunk to be passed over.
  virtual std::unique_ptr<ChuffChunkHeader> headerFromFields();
  virtual bool parentContext(void*& context, bool& parentSkipped);
  virtual void setContext(void* context);

  virtual bool parseSpec(ChuffSpecCursor& cursor);
  virtual bool parseSpecEntry(ChuffSpecCursor& cursor, ChuffHeaderFormatMap& map);
  // A file object that takes over this format (the caller gives up its
  // ownership) and the byte source.
  virtual std::unique_ptr<Chuff> makeChuff(std::unique_ptr<ChuffIO> io);
  virtual std::unique_ptr<ChuffChunkHeader> createHeader(const ChuffChunkHeader& tmpl,
                                                         const ChuffChunkHeader* parent,
                                                         const ChuffChunkWriter& writer);

  // Building. Every misuse throws ChuffHeaderError and changes nothing.
  int16_t addField(const std::string& name, std::unique_ptr<ChuffField> field);
  int16_t addField(std::unique_ptr<ChuffField> field) { return addField(std::string(), std::move(field)); }
  bool setTypeField(int16_t index);
  bool setLengthField(int16_t index);
  bool setA(int32_t a);
  // Adds one unnamed filler field up to the offset when the header is shorter.
  void padTo(uint32_t offset);

  ChuffStringField* typeField() const;
  xbin* lengthField() const;
  uint32_t chunkLength() const;
  uint32_t headerSize() const { return mHeaderSize; }
  int32_t a() const { return mA; }
  bool isFrozen() const { return mFrozen; }
  size_t fieldCount() const { return mEntries.size(); }
  const Entry& entry(size_t index) const { return mEntries.at(index); }
  void dumpHeader() const;

  // Makes the file object for a header line whose spec starts at the cursor;
  // none when the spec is refused. The source is destroyed on failure.
  static std::unique_ptr<Chuff> createChuff(ChuffSpecCursor& cursor, std::unique_ptr<ChuffIO> io);
  // The same with the fixed chunk-header layout of Caligari files.
  static std::unique_ptr<Chuff> createCaligariChuff(std::unique_ptr<ChuffIO> io);
  static const char* formatLetters() { return "AFLST"; }

protected:
  void checkNotFrozen() const;
  // Gives the field at index a role: checks it and renames the entry.
  void claimRole(int16_t& role, int16_t index, bool stringRole, const char* name);
  xbin* integerField(int16_t index) const;
  // Writes "," letter and the field's position.
  void writeEntry(ChuffOStream& out, char letter, int16_t index) const;
  // A width alone, or an offset, a dot and a width.
  static bool parsePosition(ChuffSpecCursor& cursor, uint32_t& offset, uint32_t& width);
  // Parses one integer-field entry of a derived layout into the map.
  static bool parseIntegerEntry(ChuffSpecCursor& cursor, ChuffHeaderFormatMap& map,
                                std::function<bool(int16_t)> setter);
private:
  std::vector<Entry> mEntries;
  uint32_t mHeaderSize = 0;
  bool mFrozen = false;
  int16_t mTypeIndex = -1;
  int16_t mLengthIndex = -1;
  int32_t mA = 1;
};

#endif
