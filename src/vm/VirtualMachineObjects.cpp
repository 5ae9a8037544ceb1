// Loading a class into a machine and making its main object, the system
// objects handed to init, object allocation and named data.

#include "util/ErrorLog.h"
#include "util/NameTable.h"
#include "util/PlumtrexException.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"
#include "vm/ICEsub.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCodeManager.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace {

// The registry entry holds a class name: instantiateLoadedClass switches recording on for a
// machine whose class has that name, letter case aside.
const char* const kRecordKey = "user/rodevedod/world/recordVM";
const char* const kInitMethodName = "init";
const char* const kShadowPrefix = "Shadow";
const char* const kNamedDataClassName = "NamedData";
const char kInitArgumentSeparator = ' ';

void logError(const std::string& text) {
  if (ErrorLog::isEnabled('e')) ErrorLog::printString(text);
}

// The ID of the shadow class a code holds for a system class, or none.
VmClassID shadowClassID(const VmCode* code, const std::string& systemClassName) {
  // A system class Car is looked up as ShadowCar. The result is kNoClassID both for null code and
  // for code without such a class, so callers need one test.
  return code != nullptr ? code->getClassID(kShadowPrefix + systemClassName) : kNoClassID;
}

}  // namespace

// The path is stored before the load because instantiateLoadedClass names it in its log lines. The
// manager answers with a class ID, which checkClass turns into the class; failing at either step
// gives the same report and false.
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
  // Given a class name alone, the path can come only from the code the manager found, hence the
  // test for null code above.
  mVMFPath = cls->getCode()->getName();
  return instantiateLoadedClass(*cls, initArgs);
}

// Works on the shared code manager and makes no machine or object, so no ICE method runs here.
// Failing to load and failing to find the class both answer true.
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
  // The copies hold references: the old code survives setCode below, and the old main object is
  // not freed while the new one is being made. On success they let go when the method returns,
  // with the new main object already in place.
  const int32_t previousIP = mIP;
  const std::string previousName = mName;
  const VmData previousMainObject = mMainObject;
  const int32_t depth = mStackOps.depth();

  // The new code has to be in place first, because allocateAndClearObject looks the class name up
  // in mCode. The instruction pointer goes to 0 since the old offset belongs to the old code.
  setCode(cls.getCode());
  mIP = 0;
  util::RegEntry& record = util::RegistryMap::lookup(kRecordKey);
  if (record.exists() && sameNameIgnoringCase(record.getString(), className)) mRecord = true;

  bool made = false;
  try {
    // The number of names picks the route. An empty text runs init without arguments, "Car" goes
    // straight to initWithSystemObject, and "Car Walker", having a blank, lets init's parameter
    // type choose between the two.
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
      ErrorLog::suspend(__FILE__, __LINE__, "Identifier(theThisClassName) == theThis.getClassName()");
    }
    return true;
  }
  logError("VirtualMachine::instantiateLoadedClass(" + mVMFPath + ", " + className + ", " + initArgs +
           "): couldn't instantiate object");
  mStackOps.popTo(depth);
  // In a machine that had no name, allocateAndClearObject has already made the failed object the
  // main object; this assignment drops that reference. Putting the empty name back matters too, as
  // it lets the next attempt name the machine.
  mMainObject = previousMainObject;
  mName = previousName;
  setCode(previousCode.get());
  mIP = previousIP;
  return false;
}

// The object is pushed first and init is then called on the stack's top. When init fails the
// object is still on the stack, so a caller has to note the depth beforehand and pop back to it,
// as instantiateLoadedClass does.
bool VirtualMachine::newObject(const std::string& className) {
  const VmClassID classID = allocateAndClearObject(className);
  if (classID == kNoClassID) return false;
  const VmClass* cls = VmCodeManager::getInstance().findClass(classID);
  // A class without init counts as made: its fields already have their starting values.
  if (cls == nullptr || cls->findMethod(kInitMethodName) < 0) return true;
  const ICEsub init(this, mStackOps.top(), kInitMethodName);
  return init.succeeded();
}

// Pushes the new object, then the shadow object as init's argument. The shadow class is sought in
// the code of the class itself. A false answer can leave the object on the stack for the caller to
// drop.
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
  // The target is taken from the stack's top before the shadow object is pushed; after that push
  // the top would be the shadow object instead.
  ICEsub init(this, mStackOps.top());
  // The shadow object is init's argument.
  if (allocateObject(shadowID) && init.call(kInitMethodName)) return true;
  logError(head + "init() failed.  Object not properly constructed.");
  return false;
}

// Chooses before allocating: each refusal in this method comes before anything is pushed. For "Car
// Walker" and an init that takes a Car, Car is found among the names and initWithSystemObject goes
// on to make a ShadowCar.
bool VirtualMachine::initWithAnySystemObject(const std::string& className, const std::string& systemClassNames) {
  if (!mCode) {
    ErrorLog::suspend(__FILE__, __LINE__, "!! vc");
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
  // Exactly one parameter is required, which also makes param_begin() below valid to read.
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
  // The comparison is exact, letter case included, and is made with the parameter's class name
  // without the Shadow prefix.
  if (std::find(names.begin(), names.end(), parameterName) == names.end()) {
    logError(head + className + ".init(" + parameterName + ") doesn't match");
    return false;
  }
  return initWithSystemObject(className, parameterName);
}

VmClassID VirtualMachine::allocateAndClearObject(const std::string& className) {
  if (!mCode) {
    ErrorLog::suspend(__FILE__, __LINE__, "!! vc");
    return kNoClassID;
  }
  const VmClassID classID = mCode->getClassID(className);
  if (classID == kNoClassID || !allocateObject(classID)) {
    ErrorLog::printError("VirtualMachine::allocateAndClearObject(%s): Couldn't find class.\n", className.c_str());
    return kNoClassID;
  }
  // An empty name marks a machine that has no object yet. Later allocations, such as those for
  // named data, leave the name and main object alone.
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
    // The swap leaves object null, so pushed alone holds the new object and no second reference
    // outlasts a refused push.
    pushed.swap(object);
    mStackOps.getOperandStack().push(std::move(pushed));
  } catch (const PlumtrexException& error) {
    logError("VirtualMachine::allocateObject(" + cls->getName() + "): " + error.getMessage());
    return false;
  }
  return true;
}

// Tries the one-pass allocation first and otherwise builds the object field by field. In both
// cases object receives a block whose fields are already set.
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
    if (fields != nullptr && !ErrorLog::isEnabled('N')) {
      const int32_t at = mHeap.allocateObject(object, mID, type, *fields);
      if (offset != nullptr) *offset = at;
      return true;
    }
    // The object is built in a local value and swapped out once its fields are set. If the heap
    // fills up during clearFields, made releases the block and object stays null.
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

// Fields and items are walked in step, the first field with the first item, so the table has to
// yield its fields in the order of their slots. Types other than float, integer and string keep
// the null they start with.
void VirtualMachine::clearFields(const VmClass& cls, VmData& object) {
  const NameTable<VmField>& fields = cls.getFields();
  const bool tracing = ErrorLog::isEnabled('N');
  if (tracing) ErrorLog::printString("Allocated new " + object.toString());
  // The new block's items are null: numbers are written in place.
  const int32_t count = fields.count();
  // Without fields there is no first item to point at.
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

// Objects are kept by index and name; the class name is no part of the key, so a later request
// with another class gets the object already there. A failed request leaves a null entry, which
// counts as not found, and the next request tries again.
VmData VirtualMachine::getNamedData(uint16_t index, const std::string& className, const std::string& name) {
  // Index 3 on an empty table makes four maps, 0 to 3. The sum is done in size_t, so the highest
  // index, 65535, does not wrap to 0.
  if (mNamedData.size() < static_cast<size_t>(index) + 1) mNamedData.resize(static_cast<size_t>(index) + 1);
  {
    // The reference is confined to this block because an init run further down may ask for a
    // higher index and resize the vector, which moves the maps.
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
  // Entered before init runs, so that an init asking for the same index and name finds this object
  // instead of making another without end.
  mNamedData[index][name] = object;
  ICEsub init(this, &object);
  init.getStackOps().pushString(name);
  init.call(kInitMethodName);
  return object;
}
