#ifndef QV_ASSETS_VMFMEMBERREADER_H
#define QV_ASSETS_VMFMEMBERREADER_H

#include "assets/ChuffField.h"
#include "assets/VMFChunkReader.h"

#include <cstdint>
#include <sstream>
#include <string>

// What the member records of a class (DM, RM, FL) share: the member's ID
// and type pair first, its name with an 8-bit length later in the record.
class VMFMemberReader : public VMFChunkReader {
public:
  using VMFChunkReader::VMFChunkReader;
  ~VMFMemberReader() override;

  uint16_t getID() const { return mID.value(); }
  int16_t getType1() const { return mType1.value(); }
  int16_t getType2() const { return mType2.value(); }
  const std::string& getName() const { return mName.value(); }

protected:
  bool readIDAndType(ChuffIStream& in) { return mID.read(in) && mType1.read(in) && mType2.read(in); }
  bool readName(ChuffIStream& in) { return mName.read(in); }
  // "<tag> chunk: <name>, ID <id>, type (<t1>,<t2>)", the start of a dump.
  void startDump(std::ostringstream& line, const char* tag) const;

private:
  ChuffU16 mID;
  ChuffI16 mType1;
  ChuffI16 mType2;
  ChuffString8 mName;
};

#endif
