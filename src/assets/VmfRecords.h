#ifndef QV_ASSETS_VMFRECORDS_H
#define QV_ASSETS_VMFRECORDS_H

#include "assets/ChuffStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the compiled-class chunk writers take from the compiler: the values
// of one class, member or patch table as its chunk stores them. The
// compiler's symbols fill them when they write themselves.

// A field, a method or a parameter.
struct VmfMemberRecord {
  uint16_t mMemberID = 0;  // the member's ID within its class
  bool mPrivate = false;
  std::string mName;
};

// A parameter of a method, with the type code of its type.
struct VmfParameterRecord {
  VmfMemberRecord mMember;
  int16_t mTypeCode = 0;
};

struct VmfMethodRecord {
  VmfMemberRecord mMember;
  int16_t mReturnTypeCode = 0;  // 0 for a procedure without a type
  std::vector<VmfParameterRecord> mParameters;
  uint32_t mCodeOffset = 0;  // byte position of the first instruction in the code
};

// First and next member ID of a category, as the class's ID pool gives them.
struct VmfIDRange {
  uint16_t mFirst = 0;
  uint16_t mNext = 0;
};

struct VmfClassRecord {
  uint16_t mClassID = 0;
  uint16_t mParentClassID = 0;  // 0 for a class without parent
  VmfIDRange mFieldIDs;
  VmfIDRange mMethodIDs;
  bool mUsedAsBase = false;
  bool mDefinition = true;  // defined in this file, not only referenced
  bool mInterface = false;
  std::string mName;
};

// The code offsets of the operands one kind of patch applies to, in
// ascending order, each with its value.
struct VmfPatchTable {
  struct Entry {
    uint32_t mOffset = 0;
    uint16_t mValue = 0;
  };
  uint16_t mType = 0;
  std::vector<Entry> mEntries;
};

// The instructions of a compiled class, each writing its own encoding.
class VmfCode {
public:
  virtual ~VmfCode();
  virtual size_t instructionCount() const = 0;
  // False when the instruction cannot be encoded.
  virtual bool writeInstruction(size_t index, ChuffOStream& out) const = 0;
};

#endif
