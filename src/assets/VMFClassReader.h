#ifndef QV_ASSETS_VMFCLASSREADER_H
#define QV_ASSETS_VMFCLASSREADER_H

#include "assets/ChuffField.h"
#include "assets/VMFChunkReader.h"

#include <cstdint>
#include <string>

// CL: a class record, the class's file-local number, its parent's (0 for
// none), its field and method ID ranges (end one past the last), its flags
// and its name.
class VMFClassReader : public VMFChunkReader {
public:
  explicit VMFClassReader(ChuffReader& reader) : VMFChunkReader(reader, "CL") {}
  ~VMFClassReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

  uint16_t getID() const { return mID.value(); }
  uint16_t getParentID() const { return mParent.value(); }
  uint16_t getFirstFieldID() const { return mFirstField.value(); }
  uint16_t getEndFieldID() const { return mEndField.value(); }
  uint16_t getFirstMethodID() const { return mFirstMethod.value(); }
  uint16_t getEndMethodID() const { return mEndMethod.value(); }
  uint8_t getFlags() const { return mFlags.value(); }
  bool isDefinition() const;
  const std::string& getName() const { return mName.value(); }

protected:
  // Decodes the record and dumps it under 'v'; false when it cannot be
  // decoded.
  bool readRecord(ChuffIStream& in);

private:
  ChuffU16 mID;
  ChuffU16 mParent;
  ChuffU16 mFirstField;
  ChuffU16 mEndField;
  ChuffU16 mFirstMethod;
  ChuffU16 mEndMethod;
  ChuffU8 mFlags;
  ChuffString8 mName;
};

#endif
