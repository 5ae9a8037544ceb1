// Compiled alone: its kOperandSize has the name of another file's constant here.
#include "vm/VmCodeLoader.h"

#include "assets/ChuffField.h"
#include "assets/ChuffReader.h"
#include "assets/OutVMF.h"
#include "assets/VMFVectorReader.h"
#include "util/ErrorLog.h"
#include "util/NameTable.h"
#include "vm/ClassReader.h"
#include "vm/CodeReader.h"
#include "vm/DefinedMethodReader.h"
#include "vm/FieldReader.h"
#include "vm/LongStringReader.h"
#include "vm/ReferencedMethodReader.h"
#include "vm/SearchPathReader.h"
#include "vm/StringReader.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"
#include "vm/VmHeap.h"

#include <map>
#include <sstream>

namespace {

const char* const kPlaceholderClassName = "_null_";
const char* const kDestroyMethodName = "destroy";
const char* const kInitMethodName = "init";
// The first format whose files carry the patch tables that renumbering needs.
constexpr uint32_t kPatchableMinor = 2;
constexpr size_t kOperandSize = 2;

// Sets the default class search path for one file and brings back the
// caller's on every way out, exceptions included.
class SearchPathScope {
public:
  SearchPathScope() : mSaved(VmCodeManager::getInstance().getSearchPath()) {
    VmCodeManager::getInstance().setSearchPath(VmCodeManager::getDefaultSearchPath());
  }
  ~SearchPathScope() { VmCodeManager::getInstance().setSearchPath(mSaved); }
  SearchPathScope(const SearchPathScope&) = delete;
  SearchPathScope& operator=(const SearchPathScope&) = delete;

private:
  std::string mSaved;
};

// Stores the value at index id of the pool, which first grows with zeros
// to hold it; a later value for the same index overwrites an earlier one.
template <typename T>
void assignAt(std::vector<T>& pool, uint16_t id, const T& value) {
  if (pool.size() < size_t(id) + 1) pool.resize(size_t(id) + 1, T());
  pool[id] = value;
}

// Fills a constant pool: without IDs the values in file order, otherwise
// each value at the ID beside it. False when the two lists differ in
// length.
template <typename T>
bool assignConstants(std::vector<T>& pool, const std::vector<T>& values, const std::vector<uint16_t>& ids) {
  pool.reserve(values.size());
  if (ids.empty()) {
    pool.insert(pool.end(), values.begin(), values.end());
    return true;
  }
  if (ids.size() != values.size()) return false;
  for (size_t i = 0; i < ids.size(); ++i) assignAt(pool, ids[i], values[i]);
  return true;
}

std::string methodText(const VmMethod& method) {
  std::ostringstream text;
  text << method;
  return text.str();
}

}  // namespace

bool VmCodeLoader::fail(const std::string& why) {
  if (ErrorLog::isEnabled('e'))
    ErrorLog::printString("CORRUPTED ASSET?: VmCode::Load(" + mCode.getName() + "): " + why);
  mCode.clear();
  return false;
}

bool VmCodeLoader::load(std::istream& in) {
  mCode.clear();
  mCode.addClass(kPlaceholderClassName, VmClass(&mCode));

  ChuffReader reader;
  if (!reader.openFile(in, kVmfFileType, kVmfMajorVersion, kVmfMinorVersion)) {
    return fail("not a compiled-class file of format " + std::to_string(kVmfMajorVersion) + " or older");
  }
  const SearchPathScope searchPath;
  if (!readChunks(reader)) return fail("a chunk is cut off or refused");
  if (ErrorLog::isEnabled('v')) dumpStrings();
  if (!checkFieldCounts() || !resolveMethods() || !checkMethodOffsets() || !placeConstants()) return false;
  if (!patchOperands(reader.majorVersion(), reader.minorVersion())) return false;
  mCode.bindNativeClasses();
  return true;
}

bool VmCodeLoader::readChunks(ChuffReader& reader) {
  SearchPathReader sp(reader, mCode.getName());
  ClassReader cl(reader, mCode, mFixIDs);
  DefinedMethodReader dm(reader, mCode);
  ReferencedMethodReader rm(reader, mCode, mFixIDs[kMethodIDs]);
  FieldReader fl(reader, mCode, mFixIDs[kFieldIDs]);
  CodeReader cd(reader, &mCode.getCodeBytes());
  VMFVectorReader<ChuffU16> ii(reader, "II", VectorAppend<ChuffU16>(&mIntegerIDs));
  VMFVectorReader<ChuffI32> ic(reader, "IC", VectorAppend<ChuffI32>(&mIntegers));
  VMFVectorReader<ChuffU16> fi(reader, "FI", VectorAppend<ChuffU16>(&mFloatIDs));
  VMFVectorReader<float4> fc(reader, "FC", VectorAppend<float4>(&mFloats));
  StringReader ss(reader, "SS", StoreIDStringInto(&mCode.getStringConsts()));
  LongStringReader st(reader, &mCode.getStringConsts());
  PatchTableReader pt(reader, mPatchTables);
  return reader.readAll();
}

void VmCodeLoader::dumpStrings() const {
  const std::vector<std::string>& strings = mCode.getStringConsts();
  ErrorLog::printString("Dump of mStringConsts (" + std::to_string(strings.size()) + " items):");
  for (size_t i = 0; i < strings.size(); ++i) {
    ErrorLog::printString("  " + std::to_string(i) + ": \"" + strings[i] + "\"");
  }
}

bool VmCodeLoader::resolveMethods() {
  std::map<VmClassID, uint16_t> numbers;  // class ID -> file-local number
  const NameTable<VmClassID>& table = mCode.getClassTable();
  for (int number = 0; number < table.count(); ++number) {
    if (!table.getName(number).empty()) numbers.emplace(table.at(number), static_cast<uint16_t>(number));
  }
  for (VmClass& cls : mCode.getClassList()) {
    const auto number = numbers.find(cls.getID());
    if (!resolveClass(cls, number != numbers.end() ? number->second : 0)) return false;
  }
  return true;
}

// Settles every pending method of a class at its final ID: a method whose
// name, signature and visibility match a public method of the base as it
// is now overrides it and takes its ID; the class's own methods move up by
// as many IDs as the base has gained.
bool VmCodeLoader::resolveClass(VmClass& cls, uint16_t localNumber) {
  const std::string load = "VmCode::Load(" + mCode.getName() + "): ";
  const VmClass* base = cls.getParent();
  const VmClass::IDRange range = cls.getMethodRange();
  uint32_t delta = 0;
  if (base != nullptr && base->getMethodRange().second > range.first)
    delta = base->getMethodRange().second - range.first;
  const VmClass::IDRange shifted(range.first + delta, range.second + delta);
  if (shifted.second > FixIDsMap::kIDLimit) return fail("class " + cls.getName() + ": method IDs beyond 16 bits");
  if (delta != 0 && ErrorLog::isEnabled('I')) {
    ErrorLog::printString(load + "subclass " + cls.getName() + "'s method ID range bumped from " +
                          std::to_string(range.first) + ".." + std::to_string(range.second) + " to " +
                          std::to_string(shifted.first) + ".." + std::to_string(shifted.second));
  }
  FixIDsMap& methodIDs = mFixIDs[kMethodIDs];
  methodIDs.setCurrentClass(localNumber);
  if (base != nullptr && base->getCode() == &mCode) inheritPlacedMethods(cls, *base);

  const bool logErrors = ErrorLog::isEnabled('e');
  for (auto pending = cls.pendingBegin(); pending != cls.pendingEnd();) {
    const VmMethod& method = pending->mMethod;
    const int32_t oldID = pending->mMethodID;
    int64_t newID = oldID;
    if (base != nullptr) {
      const std::string ours = cls.getName() + "." + method.getName() + "()";
      const std::string theirs = base->getName() + "." + method.getName() + "()";
      const int32_t baseID = base->findMethod(method.getName());
      bool overrides = false;
      if (baseID >= 0) {
        const VmMethod& baseMethod = base->getMethod(baseID);
        if (!VmMethod::sameSignature(method, baseMethod)) {
          // An Init of other parameters than its base's is a new method.
          const bool ownInit = !pending->mDeclaredOverride && sameNameIgnoringCase(method.getName(), kInitMethodName);
          if (logErrors && !ownInit) {
            ErrorLog::printString(load + "method " + ours + " doesn't match signature of base-class method " + theirs +
                                  " -- NO OVERRIDE\n  in " + cls.getName() + ": " + methodText(method) + "\n  in " +
                                  base->getName() + ": " + methodText(baseMethod));
          }
        } else if (!baseMethod.isPublic()) {
          if (logErrors) {
            ErrorLog::printString(load + "method " + ours + " matches PRIVATE base-class method " + theirs +
                                  " -- NO OVERRIDE");
          }
        } else if (!method.isPublic()) {
          if (logErrors) {
            ErrorLog::printString(load + "PRIVATE method " + ours + " matches base-class method " + theirs +
                                  " -- NO OVERRIDE");
          }
        } else {
          overrides = true;
        }
      }
      if (overrides) {
        newID = baseID;
        if (!pending->mDeclaredOverride && logErrors) {
          ErrorLog::printString(load + "method " + ours + " matches new base-class method " + theirs +
                                " -- FORCING OVERRIDE");
        }
      } else if (!pending->mDeclaredOverride) {
        newID = oldID + static_cast<int64_t>(delta);
      } else if (logErrors) {
        ErrorLog::printString(load + "override method " + ours + " has no corresponding base-class method " + theirs +
                              " -- NO OVERRIDE");
      }
    }
    if (newID < 0 || newID >= FixIDsMap::kIDLimit) {
      return fail("method " + cls.getName() + "." + method.getName() + ": ID beyond 16 bits");
    }
    if (newID != oldID) {
      if (!methodIDs.addPatch(static_cast<uint16_t>(oldID), static_cast<uint16_t>(newID))) {
        return fail("method ID " + std::to_string(oldID) + " of class " + cls.getName() + " defined twice");
      }
      if (ErrorLog::isEnabled('I')) {
        ErrorLog::printString(load + "method " + cls.getName() + "." + method.getName() + " changed ID from " +
                              std::to_string(oldID) + " to " + std::to_string(newID));
      }
    }
    if (sameNameIgnoringCase(method.getName(), kDestroyMethodName)) cls.setDestroyMethod(static_cast<int32_t>(newID));
    pending = cls.commitPendingMethod(static_cast<int32_t>(newID), pending);
  }
  cls.setMethodRange(shifted.first, shifted.second);
  return true;
}

// Every object of a class is one block of the heap, an item per field: a
// class of more fields than a machine's heap holds is refused before any
// object of it is made.
bool VmCodeLoader::checkFieldCounts() {
  for (const VmClass& cls : mCode.getClassList()) {
    const int32_t count = cls.getFields().count();
    if (count >= VmHeap::kMachineItems) {
      return fail("class " + cls.getName() + ": " + std::to_string(count) + " fields, more than a machine holds");
    }
  }
  return true;
}

// A base class read from the same file placed its methods only after the
// subclass was read: the subclass inherits them as placed, before its own
// methods take their IDs.
void VmCodeLoader::inheritPlacedMethods(VmClass& cls, const VmClass& base) {
  const NameTable<VmMethod>& methods = base.getMethods();
  for (int i = 0; i < methods.count(); ++i) cls.getMethods().set(i, methods.getName(i), methods.at(i));
  if (cls.getDestroyMethod() < 0) cls.setDestroyMethod(base.getDestroyMethod());
}

// Method bodies of this file start inside its code (an empty body may sit
// at its very end).
bool VmCodeLoader::checkMethodOffsets() {
  const size_t size = mCode.getCodeBytes().size();
  for (const VmClass& cls : mCode.getClassList()) {
    const NameTable<VmMethod>& methods = cls.getMethods();
    for (int i = 0; i < methods.count(); ++i) {
      const VmCodeAddress& address = methods.at(i).getCodeAddress();
      if (address.code != &mCode) continue;
      if (address.offset < 0 || static_cast<size_t>(address.offset) > size) {
        return fail("method " + cls.getName() + "." + methods.at(i).getName() + " starts outside the code");
      }
    }
  }
  return true;
}

bool VmCodeLoader::placeConstants() {
  if (!assignConstants(mCode.getIntConsts(), mIntegers, mIntegerIDs)) {
    return fail("integer constants and their IDs differ in number");
  }
  if (!assignConstants(mCode.getFloatConsts(), mFloats, mFloatIDs)) {
    return fail("float constants and their IDs differ in number");
  }
  return true;
}

bool VmCodeLoader::patchOperands(uint32_t major, uint32_t minor) {
  std::vector<uint8_t>& code = mCode.getCodeBytes();
  for (const LoaderPatchTable& table : mPatchTables) {
    for (const LoaderPatchTable::Entry& entry : table.entries()) {
      if (entry.mOffset > code.size() || code.size() - entry.mOffset < kOperandSize) {
        return fail("patch table operand at " + std::to_string(entry.mOffset) + " lies outside the code");
      }
    }
  }
  const size_t methods = mFixIDs[kMethodIDs].count();
  const size_t fields = mFixIDs[kFieldIDs].count();
  const bool patchable = major > kVmfMajorVersion || (major == kVmfMajorVersion && minor >= kPatchableMinor);
  if (methods + fields != 0 && !patchable) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("VmCode::Load(" + mCode.getName() + "): file is INCOMPATIBLE and must be recompiled; " +
                            std::to_string(methods) + " methods and " + std::to_string(fields) +
                            " fields have changed IDs.");
    }
    mCode.clear();
    return false;
  }
  mFixIDs[kMethodIDs].lookup(code, mPatchTables[kMethodIDs]);
  mFixIDs[kFieldIDs].lookup(code, mPatchTables[kFieldIDs]);
  return true;
}
