#ifndef QV_VM_CLASSREADER_H
#define QV_VM_CLASSREADER_H

#include "vm/CurrentClassInfo.h"
#include "assets/VMFClassReader.h"

class FixIDsMap;
class VmClass;
class VmCode;

// CL for the loader. A class defined in the file becomes a new class of the
// code, starting with its base's fields and methods; when the base has
// gained fields or methods since the file was compiled, the class's own
// field IDs move up and the moves are recorded. A class defined elsewhere
// is loaded through the code manager and its code kept alive. Either way
// the class is entered in the code's class table at its file-local number
// and becomes the parent of the member records that follow.
class ClassReader : public VMFClassReader {
public:
  // fixIDs: the loader's two maps, methods then fields.
  ClassReader(ChuffReader& reader, VmCode& code, FixIDsMap* fixIDs);
  ~ClassReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

private:
  ChuffObj* defineClass();
  ChuffObj* enterExternalClass();
  bool inheritFrom(VmClass& cls, const VmClass& base);
  ChuffObj* corrupt(const std::string& why);

  VmCode& mCode;
  FixIDsMap* mFixIDs;
  CurrentClassInfo mInfo;
};

#endif
