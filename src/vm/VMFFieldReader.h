#ifndef QV_VM_VMFFIELDREADER_H
#define QV_VM_VMFFIELDREADER_H

#include "assets/ChuffField.h"
#include "vm/VMFChunkReader.h"

#include <cstdint>
#include <string>

// FL: a field of a class, a parameter or local of a method, or a field of
// another class that the file uses: its ID, its type pair, its flags
// (public; a reference to another class's field) and its name.
class VMFFieldReader : public VMFChunkReader {
public:
  explicit VMFFieldReader(ChuffReader& reader) : VMFChunkReader(reader, "FL") {}
  ~VMFFieldReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

  uint16_t getID() const { return mID.value(); }
  int16_t getType1() const { return mType1.value(); }
  int16_t getType2() const { return mType2.value(); }
  uint8_t getFlags() const { return mFlags.value(); }
  bool isPublic() const;
  bool isReference() const;
  const std::string& getName() const { return mName.value(); }

protected:
  bool readRecord(ChuffIStream& in);

private:
  ChuffU16 mID;
  ChuffI16 mType1;
  ChuffI16 mType2;
  ChuffU8 mFlags;
  ChuffString8 mName;
};

#endif
