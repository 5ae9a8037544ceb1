#ifndef QV_VM_DEFINEDMETHODREADER_H
#define QV_VM_DEFINEDMETHODREADER_H

#include "vm/CurrentClassInfo.h"
#include "assets/VMFDefinedMethodReader.h"

class VmCode;

// DM for the loader: a method body of a class defined in the file becomes a
// pending method of the class, located at its offset in this code; it is
// marked as an override when its ID lies in the base class's range. The
// field records under it become its parameters and locals.
class DefinedMethodReader : public VMFDefinedMethodReader {
public:
  DefinedMethodReader(ChuffReader& reader, VmCode& code);
  ~DefinedMethodReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

private:
  VmCode& mCode;
  CurrentClassInfo mInfo;
};

#endif
