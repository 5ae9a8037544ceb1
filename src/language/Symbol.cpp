#include "language/Symbol.h"

#include "assets/ChuffError.h"
#include "language/TypeInfo.h"

Symbol::~Symbol() = default;

bool Symbol::writeVMF(ChuffChunkWriter&, bool) { return true; }

VmfMemberRecord Symbol::memberRecord() const {
  VmfMemberRecord record;
  record.mMemberID = vmfWord(mID);
  record.mPrivate = !mIsPublic;
  record.mName = mName;
  return record;
}

uint16_t vmfWord(int value) {
  if (value < 0 || value > UINT16_MAX) throw ChuffOError();
  return static_cast<uint16_t>(value);
}

int16_t vmfTypeCode(int value) {
  if (value < INT16_MIN || value > INT16_MAX) throw ChuffOError();
  return static_cast<int16_t>(value);
}

int16_t vmfTypeCode(const TypeInfo* type) { return type ? vmfTypeCode(type->getVmType()) : 0; }
