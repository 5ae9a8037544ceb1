#ifndef QV_VM_REFERENCEDMETHODREADER_H
#define QV_VM_REFERENCEDMETHODREADER_H

#include "assets/VMFReferencedMethodReader.h"
#include "vm/VmCode.h"

#include <string>

class FixIDsMap;
class VmCode;
class VmTypeSpec;

// RM for the loader: a method of another class that the file calls must
// still exist, be public and have the same result and parameter types; a
// method that now sits at another ID is renumbered for the patch pass.
class ReferencedMethodReader : public VMFReferencedMethodReader {
public:
  ReferencedMethodReader(ChuffReader& reader, VmCode& code, FixIDsMap& methodIDs)
      : VMFReferencedMethodReader(reader), mCode(code), mFixIDs(methodIDs) {}
  ~ReferencedMethodReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

private:
  std::string prefix() const { return linePrefix("ReferencedMethodReader", mCode.getName()); }

  VmCode& mCode;
  FixIDsMap& mFixIDs;
};

#endif
