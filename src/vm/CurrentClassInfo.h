#ifndef QV_VM_CURRENTCLASSINFO_H
#define QV_VM_CURRENTCLASSINFO_H

#include "assets/ChuffObj.h"

#include <cstdint>
#include <string>

class VMFChunkReader;
class VmClass;
class VmCode;
class VmFieldParent;

// What a class record, and a defined-method record, hand to their child
// records: the code being loaded, the class or method the records belong
// to, and how many methods and fields the class's base has gained since the
// file was compiled.
class CurrentClassInfo : public ChuffObj {
public:
  ~CurrentClassInfo() override;

  // No current parent, both counts 0.
  void clear();

  // The parent object of a member record as its current class info, or
  // null, with the reader's chunk failed and a message naming it, when the
  // record does not sit under a class or method record of the file.
  static CurrentClassInfo* ofRecord(ChuffObj* parent, VMFChunkReader& reader, const char* readerName,
                                    const std::string& codeName);
  // The current parent as a class, or null when it is a method.
  VmClass* currentClass() const;

  VmCode* mVmCode = nullptr;
  VmFieldParent* mCurrentFieldParent = nullptr;
  int32_t methodBump = 0;
  int32_t fieldBump = 0;
};

#endif
