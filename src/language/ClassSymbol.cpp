#include "language/ClassSymbol.h"

#include "assets/ChuffChunkHeader.h"
#include "assets/VmfClassWriters.h"
#include "language/GeneralSymbolTable.h"
#include "language/UserType.h"
#include "util/Assert.h"

namespace {
constexpr int kFieldCategory = 0;
constexpr int kMethodCategory = 1;
}

ClassSymbol::~ClassSymbol() = default;

bool ClassSymbol::writeClass(Chuff& output) {
  UserType* type = dynamic_cast<UserType*>(getType());
  QV_ASSERT(type);
  if (!type) return false;

  VmfClassRecord record;
  record.mClassID = vmfWord(type->getClassID());
  if (auto parent = dynamic_cast<const UserType*>(type->getParent())) record.mParentClassID = vmfWord(parent->getClassID());
  if (mMembers) {
    const MemberIDPool& ids = mMembers->getIDs();
    record.mFieldIDs = {vmfWord(ids.getFirst(kFieldCategory)), vmfWord(ids.getNext(kFieldCategory))};
    record.mMethodIDs = {vmfWord(ids.getFirst(kMethodCategory)), vmfWord(ids.getNext(kMethodCategory))};
  }
  record.mUsedAsBase = mUsedAsBase;
  record.mDefinition = mDefinition;
  record.mInterface = mInInterface;
  record.mName = getName();

  ClassDef chunk(output, record);
  if (!chunk.writeChunk(ChuffChunkHeader())) return false;
  if (!mMembers) return true;
  return mMembers->writeMembers(chunk, mDefinition);
}
