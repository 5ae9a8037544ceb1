#include "vm/VmCode.h"

#include "vm/CodeListing.h"
#include "vm/VmCodeManager.h"

VmCodeBase::~VmCodeBase() = default;

VmCode::~VmCode() = default;

VmClass& VmCode::addClass(const std::string& name, const VmClass& cls) {
  mClasses.push_back(cls);
  VmClass& stored = mClasses.back();
  mClassTable.append(name, stored.getID());
  return stored;
}

VmClass* VmCode::getClassAt(int32_t number) const {
  const VmClassID id = mClassTable.at(number);
  if (id == kNoClassID) return nullptr;
  return VmCodeManager::getInstance().checkClass(id);
}

int32_t VmCode::appendByte(uint8_t byte) {
  mCodeBytes.push_back(byte);
  return getCodeSize() - 1;
}

bool VmCode::printListing(std::ostream& out, int32_t offset, int32_t& line, bool showOffsets) const {
  return CodeListing(*this).printListing(out, offset, line, showOffsets);
}

bool VmCode::printClasses(std::ostream& out, int32_t& lines) const {
  return CodeListing(*this).printClasses(out, lines);
}

bool VmCode::printCode(std::ostream& out, bool showOffsets, int32_t offset, int32_t& line) const {
  return CodeListing(*this).printCode(out, showOffsets, offset, line);
}

int32_t VmCode::printInstruction(std::ostream& out, int32_t offset) const {
  return CodeListing(*this).printInstruction(out, offset);
}

int32_t VmCode::getInstructionLength(int32_t offset) const { return CodeListing(*this).instructionLength(offset); }
