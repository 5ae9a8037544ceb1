#include "vm/VirtualMachine.h"

#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "vm/ExitState.h"
#include "vm/Interpreter.h"
#include "vm/VmClass.h"
#include "vm/VmCodeManager.h"

#include <ios>
#include <ostream>

namespace {

const char* const kMaxTicksKey = "user/rodevedod/world/maxTicks";

VirtualMachine::ErrorCallback gErrorCallback = nullptr;

}  // namespace

VirtualMachine* VirtualMachine::sMachines[kLastID + 1] = {};

IDManager<int16_t, VirtualMachine>& VirtualMachine::idTable() {
  // Never destroyed: values may be released during static destruction.
  static auto* table = new IDManager<int16_t, VirtualMachine>("VMID", kFirstID, kLastID);
  return *table;
}

VirtualMachine::VirtualMachine() : mMainObject(VmType(VMCLASS)), mStackOps(this), mHeap(VmHeap::kMachineItems) {
  util::RegEntry& maxTicks = util::RegistryMap::lookup(kMaxTicksKey);
  if (maxTicks.exists()) mMaxTicks = maxTicks.getInt();
  mID = idTable().create(this);
  if (mID != kNullID) sMachines[mID] = this;
  if (mID != kNullID && ErrorLog::isEnabled('d')) ErrorLog::printString("Creating VM with ID " + std::to_string(mID));
}

VirtualMachine::~VirtualMachine() {
  // The main object goes while the machine is whole: its destroy method may
  // run here.
  mMainObject.setInt(0);
  if (ErrorLog::isEnabled('d')) ErrorLog::printString("Destroying VM with ID " + std::to_string(mID));
  if (idTable().find(mID) == this) {
    idTable().release(mID);
    sMachines[mID] = nullptr;
  }
}

int16_t VirtualMachine::create() {
  VirtualMachine* vm = new VirtualMachine;
  const int16_t id = vm->getID();
  if (id == kNullID) delete vm;
  return id;
}

void VirtualMachine::destroyByID(int16_t id) { delete idTable().find(id); }

void VirtualMachine::destroyAll() {
  // A destructor may destroy other machines: the table is read afresh at
  // every step.
  for (int32_t id = 0; id <= kLastID; ++id) delete idTable().find(static_cast<int16_t>(id));
}

// The table's own lookup makes the report of a missing machine.
VirtualMachine* VirtualMachine::reportMissing(int16_t id) { return idTable().lookup(id); }

void VirtualMachine::setErrorCallback(ErrorCallback callback) { gErrorCallback = callback; }

VirtualMachine::ErrorCallback VirtualMachine::getErrorCallback() { return gErrorCallback; }

bool VirtualMachine::callSucceeded(int32_t result) { return isSuccessfulExit(result); }

bool VirtualMachine::getProperty(const std::string& key, std::string& value) const {
  const auto found = mProperties.find(key);
  if (found == mProperties.end()) return false;
  value = found->second;
  return true;
}

bool VirtualMachine::setProperty(const std::string& key, const std::string& value) {
  mProperties[key] = value;
  return true;
}

void VirtualMachine::setCode(VmCode* code) {
  // The same code keeps its reference; its bytes are looked at again.
  if (code != mCode.get()) mCode = code;
  const VmCode* const running = code;
  mCodeSpace = running != nullptr ? running->getCodeBytes().data() : nullptr;
  mCodeSize = code != nullptr ? code->getCodeSize() : 0;
}

bool VirtualMachine::setIP(int32_t offset) {
  if (offset < 0 || offset > mCodeSize) {
    ErrorLog::printError("VirtualMachine::setIP: (IP > CodeSpace->size()).\n");
    return false;
  }
  mIP = offset;
  return true;
}

bool VirtualMachine::enterMethod(const VmClass& cls, int32_t methodID) {
  const NameTable<VmMethod>& methods = cls.getMethods();
  if (methodID < 0 || methodID >= methods.count()) {
    ErrorLog::printError("VirtualMachine::enterMethod: class %s has no method %d.\n", cls.getName().c_str(), methodID);
    return false;
  }
  // The number is checked: the entry is taken as it is.
  const VmCodeAddress& address = (methods.begin() + methodID)->second.getCodeAddress();
  // Calls within one code file are the common case and need no cast.
  VmCode* code = address.code == static_cast<VmCodeBase*>(mCode.get()) ? mCode.get() : address.getCode();
  if (code == nullptr || address.offset < 0 || address.offset >= code->getCodeSize()) {
    ErrorLog::printError("VirtualMachine::enterMethod: method %s.%s has no code.\n", cls.getName().c_str(),
                         methods.getName(methodID).c_str());
    return false;
  }
  setCode(code);
  mIP = address.offset;
  return true;
}

void VirtualMachine::reset() {
  mIP = 0;
  mStackOps.clear();
}

int32_t VirtualMachine::run(int32_t count) { return Interpreter(*this).run(count); }

bool VirtualMachine::isInstanceOf(const VmData& data, VmClassID classID) const {
  QV_ASSERT(data.isObject());
  const VmClass* dataClass = data.getClass();
  QV_ASSERT(dataClass);
  return dataClass != nullptr && dataClass->derivesFrom(classID);
}

bool VirtualMachine::isInstanceOf(const VmData& data, const std::string& className) const {
  if (!mCode) return false;
  const VmClassID classID = mCode->getClassID(className);
  return classID != kNoClassID && isInstanceOf(data, classID);
}

VmData VirtualMachine::makeStringBuffer(int32_t n, const char* text) {
  if (!mHeap.isLogging()) return VmData::makeBuffer(*this, n, text);
  // The heap's trace shows the text the buffer was made from.
  std::string buffer(static_cast<size_t>(n < 0 ? 0 : n), '?');
  if (text != nullptr) {
    for (size_t i = 0; i < buffer.size() && text[i] != '\0'; ++i) buffer[i] = text[i];
  }
  VmData value(*this, buffer);
  value.setChar(0, '\0');
  return value;
}

void VirtualMachine::print(std::ostream& out) const {
  out << "in VM " << mID << " running " << mName << "\n";
  if (!mProperties.empty()) {
    out << "  Properties:\n";
    for (const auto& property : mProperties) out << "    " << property.first << "=" << property.second << "\n";
  }
  out << "  call stack:\n";
  printCallStack(out);
  out << "  data stack:\n";
  mStackOps.print(out);
}

void VirtualMachine::printCallStack(std::ostream& out) const {
  const int32_t depth = mCallStack.depth();
  if (depth == 0) {
    out << "    empty\n";
    return;
  }
  // The lowest frame is where the native caller left the machine.
  for (int32_t i = 1; i < depth; ++i) {
    const CallFrame& frame = mCallStack.frame(i);
    std::string className = "<<no stack frame>>";
    if (frame.object.isObject()) {
      const VmClass* frameClass = frame.object.getClass();
      if (frameClass == nullptr) {
        ErrorLog::suspend(__FILE__, __LINE__, "frameClass");
      } else {
        className = frameClass->getName();
      }
    }
    // Where this level executes: the machine's own position at the top,
    // else the return position the frame above holds.
    const bool isTop = i == depth - 1;
    const int32_t offset = isTop ? mIP : mCallStack.frame(i + 1).returnIP;
    const VmCode* inCode = isTop ? mCode.get() : mCallStack.frame(i + 1).code.get();
    if (inCode == nullptr) ErrorLog::suspend(__FILE__, __LINE__, "!!inCode");
    out << "    at offset " << std::hex << offset << std::dec << " in " << className << " from "
        << (inCode != nullptr ? inCode->getName() : std::string()) << "\n";
  }
}
