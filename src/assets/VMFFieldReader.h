#ifndef QV_ASSETS_VMFFIELDREADER_H
#define QV_ASSETS_VMFFIELDREADER_H

#include "assets/ChuffField.h"
#include "assets/VMFMemberReader.h"

#include <cstdint>
#include <string>

// FL: a field of a class, a parameter or local of a method, or a field of
// another class that the file uses: its ID, its type pair, its flags
// (public; a reference to another class's field) and its name.
class VMFFieldReader : public VMFMemberReader {
public:
  explicit VMFFieldReader(ChuffReader& reader) : VMFMemberReader(reader, "FL") {}
  ~VMFFieldReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

  uint8_t getFlags() const { return mFlags.value(); }
  bool isPublic() const;
  bool isReference() const;

protected:
  bool readRecord(ChuffIStream& in);

private:
  ChuffU8 mFlags;
};

#endif
