#include "vm/VirtualMachine.h"

#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "vm/Interpreter.h"
#include "vm/VmClass.h"
#include "vm/VmCodeManager.h"
#include "vm/VmData.h"

#include <ostream>

namespace {

VirtualMachine::ErrorCallback gErrorCallback = nullptr;

}  // namespace

IDManager<int16_t, VirtualMachine>& VirtualMachine::idTable() {
  // Never destroyed: values may be released during static destruction.
  static auto* table = new IDManager<int16_t, VirtualMachine>("VMID", kFirstID, kLastID);
  return *table;
}

VirtualMachine::VirtualMachine() : mStackOps(this), mHeap(VmHeap::kMachineItems), mID(idTable().create(this)) {}

VirtualMachine::~VirtualMachine() {
  if (idTable().isValid(mID)) idTable().release(mID);
}

VirtualMachine* VirtualMachine::findByID(int16_t id) { return idTable().find(id); }

VirtualMachine* VirtualMachine::getByID(int16_t id) { return idTable().lookup(id); }

void VirtualMachine::setErrorCallback(ErrorCallback callback) { gErrorCallback = callback; }

VirtualMachine::ErrorCallback VirtualMachine::getErrorCallback() { return gErrorCallback; }

void VirtualMachine::setCode(VmCode* code) {
  // The same code keeps its reference; its bytes are looked at again.
  if (code != mCode.get()) mCode = code;
  mCodeSpace = code != nullptr ? code->getCodeBytes().data() : nullptr;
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
  const VmCodeAddress& address = methods.at(methodID).getCodeAddress();
  // Calls within one code file are the common case and need no cast.
  VmCode* code = address.code.get() == static_cast<VmCodeBase*>(mCode.get()) ? mCode.get() : address.getCode();
  if (code == nullptr || address.offset < 0 || address.offset >= code->getCodeSize()) {
    ErrorLog::printError("VirtualMachine::enterMethod: method %s.%s has no code.\n", cls.getName().c_str(),
                         methods.getName(methodID).c_str());
    return false;
  }
  setCode(code);
  mIP = address.offset;
  return true;
}

int32_t VirtualMachine::run(int32_t count) { return Interpreter(*this).run(count); }

bool VirtualMachine::isInstanceOf(const VmData& data, VmClassID classID) const {
  QV_ASSERT(data.isObject());
  const VmClass* dataClass = data.getClass();
  QV_ASSERT(dataClass);
  return dataClass != nullptr && dataClass->derivesFrom(classID);
}

bool VirtualMachine::allocateObject(VmClassID classID) {
  const VmClass* cls = VmCodeManager::getInstance().findClass(classID);
  if (cls == nullptr) return false;
  const NameTable<VmField>& fields = cls->getFields();
  const int32_t count = fields.count();
  VmData object(*this, VmType(classID), count);
  const bool tracing = ErrorLog::isEnabled('N');
  if (tracing) ErrorLog::printString("Allocated new " + object.toString());
  for (int32_t i = 0; i < count; ++i) {
    const VmType type = cls->getFieldType(i);
    if (tracing) {
      ErrorLog::printString("  initializing field " + fields.getName(i) + ": " + VmType::getSymbolicName(type));
    }
    if (type == VMFLOAT) {
      object[i].setFloat(0.0f);
    } else if (type == VMINT) {
      object[i].setInt(0);
    } else if (type == VMSTRING) {
      object[i].setString(*this, "");
    }
  }
  mStackOps.push(object);
  return true;
}

VmData VirtualMachine::makeStringBuffer(int32_t n, const char* text) {
  std::string buffer(static_cast<size_t>(n < 0 ? 0 : n), '?');
  if (text != nullptr) {
    for (size_t i = 0; i < buffer.size() && text[i] != '\0'; ++i) buffer[i] = text[i];
  }
  VmData value(*this, buffer);
  value.setChar(0, '\0');
  return value;
}

void VirtualMachine::callDestroy(const VmData&) {}

void VirtualMachine::print(std::ostream& out) const { out << "in VM " << mID << " running " << mName << "\n"; }
