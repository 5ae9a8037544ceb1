#include "vm/VirtualMachine.h"

#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/NameTable.h"
#include "util/PlumtrexException.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"
#include "vm/CallFrame.h"
#include "vm/ExitState.h"
#include "vm/ICEsub.h"
#include "vm/Interpreter.h"
#include "vm/VmClass.h"
#include "vm/VmCodeManager.h"

#include <algorithm>
#include <exception>
#include <ios>
#include <ostream>
#include <utility>
#include <vector>

namespace {

const char* const kMaxTicksKey = "user/rodevedod/world/maxTicks";

VirtualMachine::ErrorCallback gErrorCallback = nullptr;

const char* const kDestroyMethodName = "destroy";

const char* const kRecordKey = "user/rodevedod/world/recordVM";
const char* const kInitMethodName = "init";
const char* const kShadowPrefix = "Shadow";
// The source that assertions of the machine name.
const char* const kAssertSource = "vm";
const char* const kNamedDataClassName = "NamedData";
const char kInitArgumentSeparator = ' ';

// The log's table of letters, which stays where it is for the whole run:
// object allocation reads it without a call.
const bool* logLetters() {
  static const bool* const letters = ErrorLog::enabledLetters();
  return letters;
}

void logError(const std::string& text) {
  if (ErrorLog::isEnabled('e')) ErrorLog::printString(text);
}

// The ID of the shadow class a code holds for a system class, or none.
VmClassID shadowClassID(const VmCode* code, const std::string& systemClassName) {
  return code != nullptr ? code->getClassID(kShadowPrefix + systemClassName) : kNoClassID;
}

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
  VmClass::watchLogLetters();
  if (mID != kNullID && ErrorLog::isEnabled('d')) ErrorLog::printString("Creating VM with ID " + std::to_string(mID));
}

void VirtualMachine::setRecord(bool record) {
  if (record != mRecord) VmClass::noteMachineTracing(record);
  mRecord = record;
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
  // Traced to the end.
  setRecord(false);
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
  if (!data.isObject()) ErrorLog::suspend(kAssertSource, __LINE__, "data.isObject()");
  const VmClass* dataClass = data.getClass();
  if (dataClass == nullptr) ErrorLog::suspend(kAssertSource, __LINE__, "dataClass");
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
    if (inCode == nullptr) ErrorLog::suspend(kAssertSource, __LINE__, "!!inCode");
    out << "    at offset " << std::hex << offset << std::dec << " in " << className << " from "
        << (inCode != nullptr ? inCode->getName() : std::string()) << "\n";
  }
}

// Native calls into ICE: a method of an object by name or number, a
// handler, and the destroy method the heap runs.

int32_t VirtualMachine::callMethod(const std::string& method, int32_t budget, const VmData* target) {
  const VmData& object = target != nullptr ? *target : mMainObject;
  if (!object.isObject()) {
    ErrorLog::printError("VirtualMachine::callMethod(%s): Target VmData MUST be a class.\n", method.c_str());
    return kTargetNotObject;
  }
  const VmClass* currentClass = object.getClass();
  if (currentClass == nullptr) {
    ErrorLog::suspend(kAssertSource, __LINE__, "currentClass");
    return kTargetNotObject;
  }
  const int32_t methodID = currentClass->findMethod(method);
  if (methodID < 0) {
    if (method != kDestroyMethodName && ErrorLog::isEnabled('i')) {
      ErrorLog::printString("VirtualMachine::callMethod(" + method + "): Method not found in class " +
                            currentClass->getName() + "!");
    }
    return kNoSuchMethod;
  }
  return callMethodByIndex(methodID, &object, budget);
}

bool VirtualMachine::definesMethod(const std::string& method, const VmData* target) const {
  const VmData& object = target != nullptr ? *target : mMainObject;
  if (!object.isObject() || object.getClass() == nullptr) return false;
  return object.getClass()->findMethod(method) >= 0;
}

int32_t VirtualMachine::callMethodByIndex(int32_t methodID, const VmData* target, int32_t budget) {
  // A copy: the target may be a slot of the operand stack or a field that
  // the method itself changes.
  const VmData object = target != nullptr ? *target : mMainObject;
  const VmClass* currentClass = object.getClass();
  if (currentClass == nullptr) {
    ErrorLog::suspend(kAssertSource, __LINE__, "currentClass");
    return kTargetNotObject;
  }
  const int32_t depth = mCallStack.depth();
  const int32_t ip = mIP;
  const RCPtr<VmCode> code = mCode;
  // Where to resume when the call is over, and the mark of the return to
  // native code.
  if (!mCallStack.push(mIP, mCode.get()) || !mCallStack.push(CallFrame::kNativeReturn, mCode.get()) ||
      !enterMethod(*currentClass, methodID)) {
    unwindCall(depth, ip, code);
    return EXIT_ABORT;
  }
  try {
    mStackOps.push(object);
  } catch (const VmException&) {
    unwindCall(depth, ip, code);  // the operand stack is full
    return EXIT_ABORT;
  }
  mRunning = true;
  int32_t state = EXIT_COUNTEXPIRED;
  try {
    if (budget == 0) {
      state = run();
      mRunning = false;
    } else if (budget > 1) {
      state = run(budget - 1);
    }
  } catch (const std::exception& error) {
    state = abortCall(currentClass->getName(), error.what());
  } catch (const PlumtrexException& error) {
    state = abortCall(currentClass->getName(), error.getMessage());
  } catch (const nametableError&) {
    state = abortCall(currentClass->getName(), "a name the code lacks");
  }
  // A method that returned has taken both frames off; one that stopped
  // where it can resume keeps them for the next run. Any other end leaves
  // the machine where it was before the call.
  const bool resumable = budget != 0 && isResumableExit(state);
  if (state != EXIT_RANUNTILRETURN && !resumable) unwindCall(depth, ip, code);
  return state;
}

// Code that fails in a way the interpreter does not catch (a constant
// outside its pool, say) ends the call, never the program.
int32_t VirtualMachine::abortCall(const std::string& className, const std::string& why) {
  mRunning = false;
  ErrorLog::printError("VirtualMachine::callMethod(%s): %s; call aborted\n", className.c_str(), why.c_str());
  return EXIT_ABORT;
}

void VirtualMachine::unwindCall(int32_t depth, int32_t ip, const RCPtr<VmCode>& code) {
  int32_t returnIP = CallFrame::kNativeReturn;
  RCPtr<VmCode> frameCode;
  while (mCallStack.depth() > depth && mCallStack.pop(returnIP, frameCode)) {
  }
  setCode(code.get());
  mIP = ip;
}

int32_t VirtualMachine::invokeHandler(const VmData& handler, int32_t budget) {
  if (handler.findVM() == nullptr) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("VirtualMachine::invokeHandler(): VM is dead for handler " + handler.toString());
    }
    return kMachineGone;
  }
  if (!handler.isa(VMHANDLER)) {
    ErrorLog::suspend(__FILE__, __LINE__, "handler.isa(VMHANDLER)");
    return kTargetNotObject;
  }
  // Not copied: a copy would reach for the object's machine, which may be
  // gone.
  const VmData& handlerObj = handler[0];
  if (handlerObj.findVM() == nullptr) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("VirtualMachine::invokeHandler(): VM is dead for handler's object " + handler.toString());
    }
    return kMachineGone;
  }
  if (!handlerObj.isObject()) {
    ErrorLog::suspend(__FILE__, __LINE__, "handlerObj.isObject()");
    return kTargetNotObject;
  }
  const VmData& methodID = handler[1];
  if (!methodID.isa(VMINT)) {
    ErrorLog::suspend(__FILE__, __LINE__, "methodID.isa(VMINT)");
    return kNoSuchMethod;
  }
  return callMethodByIndex(methodID.getPayload(), &handlerObj, budget);
}

void VirtualMachine::callDestroy(const VmData& object) {
  if (!mStackOps.isAllocated() || !object.isObject()) return;
  // An object can outlive the code of its class (a pooled machine that
  // loaded another class, a recompiled vehicle): with the class gone there
  // is no destroy method to run, and the object is freed all the same.
  const VmClass* currentClass = object.getClass();
  if (currentClass == nullptr) return;
  const int32_t destroyMethod = currentClass->getDestroyMethod();
  if (destroyMethod != -1) callMethodByIndex(destroyMethod, &object, 0);
}

// Loading a class into a machine and making its main object, the system
// objects handed to init, object allocation and named data.

bool VirtualMachine::loadVMF(const std::string& path, bool fileSystem, const std::string& initArgs) {
  mVMFPath = path;
  VmCodeManager& manager = VmCodeManager::getInstance();
  VmClassID classID = kNoClassID;
  VmClass* cls = nullptr;
  if (manager.loadVMF(path, classID, fileSystem) == VmCodeManager::kFound) cls = manager.checkClass(classID);
  if (cls == nullptr) {
    ErrorLog::printError("VirtualMachine::loadVMF(%s): Error loading VmCode from file.\n", path.c_str());
    return false;
  }
  return instantiateLoadedClass(*cls, initArgs);
}

bool VirtualMachine::loadClass(const std::string& className, const std::string& initArgs) {
  VmCodeManager& manager = VmCodeManager::getInstance();
  VmClassID classID = kNoClassID;
  VmClass* cls = nullptr;
  if (manager.loadClass(className, classID) == VmCodeManager::kFound) cls = manager.checkClass(classID);
  if (cls == nullptr || cls->getCode() == nullptr) {
    ErrorLog::printError("VirtualMachine::loadClass(%s): Error loading VmCode.\n", className.c_str());
    return false;
  }
  mVMFPath = cls->getCode()->getName();
  return instantiateLoadedClass(*cls, initArgs);
}

bool VirtualMachine::classFileTakesSystemObject(const std::string& path, const std::string& systemClassName) {
  VmCodeManager& manager = VmCodeManager::getInstance();
  VmClassID classID = kNoClassID;
  if (manager.loadVMF(path, classID, false) != VmCodeManager::kFound) return true;
  const VmClass* cls = manager.findClass(classID);
  if (cls == nullptr || cls->getCode() == nullptr) return true;
  return shadowClassID(cls->getCode(), systemClassName) != kNoClassID;
}

bool VirtualMachine::instantiateLoadedClass(VmClass& cls, const std::string& initArgs) {
  const std::string& className = cls.getName();
  if (ErrorLog::isEnabled('d')) {
    ErrorLog::printString("VM(" + std::to_string(mID) + ") loading class " + className + " from " + mVMFPath);
  }
  // What a failure puts back: the machine stays as it was.
  const RCPtr<VmCode> previousCode = mCode;
  const int32_t previousIP = mIP;
  const std::string previousName = mName;
  const VmData previousMainObject = mMainObject;
  const int32_t depth = mStackOps.depth();

  setCode(cls.getCode());
  mIP = 0;
  util::RegEntry& record = util::RegistryMap::lookup(kRecordKey);
  if (record.exists() && sameNameIgnoringCase(record.getString(), className)) setRecord(true);

  bool made = false;
  try {
    if (initArgs.empty()) {
      made = newObject(className);
    } else if (initArgs.find(kInitArgumentSeparator) == std::string::npos) {
      made = initWithSystemObject(className, initArgs);
    } else {
      made = initWithAnySystemObject(className, initArgs);
    }
  } catch (const PlumtrexException& error) {
    logError("VirtualMachine::instantiateLoadedClass(" + className + "): " + error.getMessage());
  } catch (const std::exception& error) {
    logError("VirtualMachine::instantiateLoadedClass(" + className + "): " + error.what());
  } catch (const nametableError&) {
    logError("VirtualMachine::instantiateLoadedClass(" + className + "): a name the class lacks");
  }
  // The new object is the value pushed first; whatever init may have left
  // above it is dropped with it.
  if (made && mStackOps.depth() > depth) {
    mName = className;
    mMainObject = mStackOps.getOperandStack().begin()[depth];
    mStackOps.popTo(depth);
    if (!sameNameIgnoringCase(mName, mMainObject.getClassName())) {
      ErrorLog::suspend(kAssertSource, __LINE__, "Identifier(theThisClassName) == theThis.getClassName()");
    }
    return true;
  }
  logError("VirtualMachine::instantiateLoadedClass(" + mVMFPath + ", " + className + ", " + initArgs +
           "): couldn't instantiate object");
  mStackOps.popTo(depth);
  mMainObject = previousMainObject;
  mName = previousName;
  setCode(previousCode.get());
  mIP = previousIP;
  return false;
}

bool VirtualMachine::newObject(const std::string& className) {
  const VmClassID classID = allocateAndClearObject(className);
  if (classID == kNoClassID) return false;
  const VmClass* cls = VmCodeManager::getInstance().findClass(classID);
  if (cls == nullptr || cls->findMethod(kInitMethodName) < 0) return true;
  const ICEsub init(this, mStackOps.top(), kInitMethodName);
  return init.succeeded();
}

bool VirtualMachine::initWithSystemObject(const std::string& className, const std::string& systemClassName) {
  const std::string head = "VirtualMachine::initWithSystemObject(" + className + ", " + systemClassName + "): ";
  if (systemClassName.empty()) {
    logError(head + "cannot determine appropriate system object type");
    return false;
  }
  const VmClassID classID = allocateAndClearObject(className);
  if (classID == kNoClassID) return false;
  const VmClass* cls = VmCodeManager::getInstance().findClass(classID);
  const VmCode* code = cls != nullptr ? cls->getCode() : nullptr;
  const VmClassID shadowID = shadowClassID(code, systemClassName);
  if (shadowID == kNoClassID) {
    logError(head + "system object not found, not calling init");
    return false;
  }
  ICEsub init(this, mStackOps.top());
  // The shadow object is init's argument.
  if (allocateObject(shadowID) && init.call(kInitMethodName)) return true;
  logError(head + "init() failed.  Object not properly constructed.");
  return false;
}

bool VirtualMachine::initWithAnySystemObject(const std::string& className, const std::string& systemClassNames) {
  if (!mCode) {
    ErrorLog::suspend(kAssertSource, __LINE__, "!! vc");
    return false;
  }
  const std::string head = "VirtualMachine::initWithAnySystemObject(" + className + ", " + systemClassNames + "): ";
  const VmClassID classID = mCode->getClassID(className);
  const VmClass* cls = classID != kNoClassID ? VmCodeManager::getInstance().findClass(classID) : nullptr;
  if (cls == nullptr) {
    logError(head + className + " not found");
    return false;
  }
  const int32_t initID = cls->findMethod(kInitMethodName);
  if (initID < 0) {
    logError(head + className + " has no init() method");
    return false;
  }
  const VmMethod& init = cls->getMethod(initID);
  if (init.param_count() != 1) {
    logError(head + className + ".init() takes " + std::to_string(init.param_count()) + " parameters");
    return false;
  }
  VmType type = init.param_begin()->getType();
  if (type == VMBOOL) type = VMINT;
  const VmClass* parameterClass = type.isObject() ? VmCodeManager::getInstance().findClass(type) : nullptr;
  if (parameterClass == nullptr) {
    logError(head + className + ".init(" + VmType::getSymbolicName(type) + ") doesn't match");
    return false;
  }
  const std::string& parameterName = parameterClass->getName();
  std::vector<std::string> names;
  tokenize(systemClassNames, std::string(1, kInitArgumentSeparator), names);
  if (std::find(names.begin(), names.end(), parameterName) == names.end()) {
    logError(head + className + ".init(" + parameterName + ") doesn't match");
    return false;
  }
  return initWithSystemObject(className, parameterName);
}

VmClassID VirtualMachine::allocateAndClearObject(const std::string& className) {
  if (!mCode) {
    ErrorLog::suspend(kAssertSource, __LINE__, "!! vc");
    return kNoClassID;
  }
  const VmClassID classID = mCode->getClassID(className);
  if (classID == kNoClassID || !allocateObject(classID)) {
    ErrorLog::printError("VirtualMachine::allocateAndClearObject(%s): Couldn't find class.\n", className.c_str());
    return kNoClassID;
  }
  if (mName.empty()) {
    mName = className;
    mMainObject = *mStackOps.top();
  }
  return classID;
}

bool VirtualMachine::allocateObject(VmClassID classID) {
  const VmClass* cls = VmCodeManager::getInstance().findClass(classID);
  if (cls == nullptr) return false;
  VmData object;
  if (!makeObject(*cls, classID, object)) return false;
  try {
    // Inside the try: an object the full stack refuses goes before the report.
    VmData pushed;
    pushed.swap(object);
    mStackOps.getOperandStack().push(std::move(pushed));
  } catch (const PlumtrexException& error) {
    logError("VirtualMachine::allocateObject(" + cls->getName() + "): " + error.getMessage());
    return false;
  }
  return true;
}

bool VirtualMachine::makeObject(const VmClass& cls, VmClassID classID, VmData& object, int32_t* offset) {
  if (offset != nullptr) *offset = -1;
  const int32_t count = cls.getFields().count();
  // The count comes from a class file: one the heap can never hold is
  // refused before anything is taken from it.
  if (count >= mHeap.getItemCount()) {
    logError("VirtualMachine::allocateObject(" + cls.getName() + "): " + std::to_string(count) +
             " fields are more than the heap holds");
    return false;
  }
  try {
    // Fields that start as numbers' zeros or null are written in one pass
    // where nothing traces them.
    const VmType type(classID);
    const std::vector<VmData>* fields = mHeap.isLogging() || !type.isObject() ? nullptr : cls.initialFields();
    if (fields != nullptr && !logLetters()['N']) {
      const int32_t at = mHeap.allocateObject(object, mID, type, *fields);
      if (offset != nullptr) *offset = at;
      return true;
    }
    VmData made(*this, VmType(classID), count);
    clearFields(cls, made);
    object.swap(made);
  } catch (const PlumtrexException& error) {
    // A full heap.
    logError("VirtualMachine::allocateObject(" + cls.getName() + "): " + error.getMessage());
    return false;
  }
  return true;
}

void VirtualMachine::clearFields(const VmClass& cls, VmData& object) {
  const NameTable<VmField>& fields = cls.getFields();
  const bool tracing = ErrorLog::isEnabled('N');
  if (tracing) ErrorLog::printString("Allocated new " + object.toString());
  // The new block's items are null: numbers are written in place.
  const int32_t count = fields.count();
  if (count == 0) return;
  // The block holds count items and does not move while object holds it.
  VmData* item = &mHeap.getItem(mHeap.getOffset(object));
  for (const auto& field : fields) {
    const VmType type = VmClass::storedType(field.second);
    if (tracing) {
      ErrorLog::printString("  initializing field " + field.first + ": " + VmType::getSymbolicName(type));
    }
    if (type == VMFLOAT || type == VMINT) {
      VmHeap::setZero(*item, type);
    } else if (type == VMSTRING) {
      item->setString(*this, "");
    }
    ++item;
  }
}

VmData VirtualMachine::getNamedData(uint16_t index, const std::string& className, const std::string& name) {
  if (mNamedData.size() < static_cast<size_t>(index) + 1) mNamedData.resize(static_cast<size_t>(index) + 1);
  {
    const VmData& found = mNamedData[index][name];
    if (!found.isNull()) return found;
  }
  if (!mCode || !mCode->isSubclass(className, kNamedDataClassName)) {
    ErrorLog::printError("VirtualMachine::getNamedData(%u, %s, %s): class isn't derived from NamedData\n",
                         static_cast<unsigned>(index), className.c_str(), name.c_str());
    return VmData();
  }
  if (allocateAndClearObject(className) == kNoClassID) {
    ErrorLog::printError("VirtualMachine::getNamedData(%u, %s, %s): can't instantiate this class\n",
                         static_cast<unsigned>(index), className.c_str(), name.c_str());
    return VmData();
  }
  const VmData object = mStackOps.pop();
  mNamedData[index][name] = object;
  ICEsub init(this, &object);
  init.getStackOps().pushString(name);
  init.call(kInitMethodName);
  return object;
}
