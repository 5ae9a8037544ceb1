#ifndef QV_VM_FIELDREADER_H
#define QV_VM_FIELDREADER_H

#include "assets/VMFFieldReader.h"
#include "vm/VmCode.h"

#include <string>

class CurrentClassInfo;
class FixIDsMap;
class VmClass;
class VmCode;

// FL for the loader. A definition enters a field of a class defined in the
// file (moved up when the base has gained fields) or a parameter or local
// of a method. A reference checks a field of another class that the file
// uses: it must still exist, be public and have the same type; a field that
// now sits at another ID is renumbered for the patch pass.
class FieldReader : public VMFFieldReader {
public:
  FieldReader(ChuffReader& reader, VmCode& code, FixIDsMap& fieldIDs)
      : VMFFieldReader(reader), mCode(code), mFixIDs(fieldIDs) {}
  ~FieldReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

private:
  ChuffObj* readDefinition(const CurrentClassInfo& classInfo);
  ChuffObj* readReference(const CurrentClassInfo& classInfo);
  // The reader's own prefix, while errors are logged.
  std::string prefix() const { return linePrefix("FieldReader", mCode.getName()); }

  VmCode& mCode;
  FixIDsMap& mFixIDs;
};

#endif
