#ifndef QV_ASSETS_VMFDEFINEDMETHODREADER_H
#define QV_ASSETS_VMFDEFINEDMETHODREADER_H

#include "assets/ChuffField.h"
#include "assets/VMFMemberReader.h"

#include <cstdint>
#include <string>

// DM: a method whose body is in this file: its ID, its result type pair,
// its parameter count, the offset of its body in the code, its public flag
// and its name, optionally followed by a 32-bit offset that replaces the
// 16-bit one.
class VMFDefinedMethodReader : public VMFMemberReader {
public:
  explicit VMFDefinedMethodReader(ChuffReader& reader) : VMFMemberReader(reader, "DM") {}
  ~VMFDefinedMethodReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

  uint16_t getParamCount() const { return mParamCount.value(); }
  uint32_t getCodeOffset() const { return mCodeOffset; }
  bool isPublic() const { return mPublic.value(); }

protected:
  bool readRecord(ChuffIStream& in);

private:
  ChuffU16 mParamCount;
  ChuffU16 mShortOffset;
  bool1 mPublic;
  uint32_t mCodeOffset = 0;
};

#endif
