// Compiled alone: its kTraceSource and kShadowPrefix have the names of other files' constants here.
#include "vm/VmCode.h"

#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/TraceBack.h"
#include "vm/CodeListing.h"
#include "vm/Opcode.h"
#include "vm/SystemClassRegistry.h"
#include "vm/VmCodeLoader.h"
#include "vm/VmCodeManager.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Holds what one compiled class file brings in and answers lookups in it by name, by file-local
// number or by constant ID. Load hands the object to a VmCodeLoader, which empties it, fills its
// tables, pools and bytes, and calls bindNativeClasses last. The class table gives only
// program-wide IDs; the code manager turns an ID into the class object. Binding copies a system
// class into a shadow and points methods along the shadow's base chain at small native stubs
// appended to the same byte code.
const char* const kTraceSource = "VmCode";
const char* const kShadowPrefix = "Shadow";
const char* const kPoolRangeError = "vector";

// The body of a native method is INVOKENATIVE with the table position as
// its two-byte operand (low byte first, as the interpreter reads it), then
// RETURN.
constexpr size_t kMaxNativeFunctions = 256;

// Valid IDs run from 0 to the pool's size less one, so an empty pool throws for every ID.
template <typename T>
const T& poolEntry(const std::vector<T>& pool, int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= pool.size()) throw std::out_of_range(kPoolRangeError);
  return pool[static_cast<size_t>(id)];
}

}  // namespace

VmCodeBase::~VmCodeBase() = default;

VmCode::VmCode(const std::string& name) : mName(name) {}

VmCode::~VmCode() {
  // The classes go first: their methods may hold the referenced codes.
  mClasses.clear();
}

bool VmCode::Load(std::istream& in) {
  VmCodeLoader loader(*this);
  return loader.load(in);
}

// The name stays: the loader clears the code first and still uses the name in its messages
// afterwards.
void VmCode::clear() {
  // Classes first: their methods may hold the codes below, and this code.
  mClasses.clear();
  mClassTable.clear();
  mReferencedCodes.clear();
  mIntConsts.clear();
  mFloatConsts.clear();
  mStringConsts.clear();
  mCodeBytes.clear();
  mPlan.clear();
  mPlanOf = nullptr;
  // These are plain pointers into the classes destroyed above, so they must not outlive them.
  mFrameClasses.clear();
  mTotalInstructions = 0;
  mTickInstructions = 0;
  mMostInOneTick = 0;
  mTicks = 0;
}

VmClass* VmCode::getClass(const std::string& name, bool load) const {
  CallTrace trace("getClass1", kTraceSource, __LINE__);
  const int local = mClassTable.find(name);
  if (local >= 0) {
    const VmClassID id = mClassTable.at(local);
    // A name the table knows without a class ends the search here, even when load is set.
    if (id == kNoClassID) return nullptr;
    return VmCodeManager::getInstance().checkClass(id);
  }
  if (!load) return nullptr;
  VmClassID loaded = kNoClassID;
  // The manager reports the loaded class by ID only; the class is not entered in this code's
  // table.
  if (VmCodeManager::getInstance().loadClass(name, loaded) != VmCodeManager::kFound) return nullptr;
  return VmCodeManager::getInstance().checkClass(loaded);
}

VmClassID VmCode::getClassID(const std::string& name) const {
  const VmClass* cls = getClass(name, true);
  return cls != nullptr ? cls->getID() : kNoClassID;
}

VmClass* VmCode::getClassAt(int32_t number) const {
  CallTrace trace("getClass2", kTraceSource, __LINE__);
  if (number < 0 || number >= mClassTable.count()) return nullptr;
  const VmClassID id = mClassTable.at(number);
  if (id == kNoClassID) return nullptr;
  return VmCodeManager::getInstance().checkClass(id);
}

// The copy in the list takes an ID of its own, so the table must record the stored class's ID and
// not that of cls. A list never moves its elements, so the returned reference stays good until the
// class is removed.
VmClass& VmCode::addClass(const std::string& name, const VmClass& cls) {
  mClasses.push_back(cls);
  VmClass& stored = mClasses.back();
  mClassTable.append(name, stored.getID());
  return stored;
}

VmClass& VmCode::defineClass(int localID, const std::string& name) {
  // Built in place: a copy would take a second ID.
  mClasses.emplace_back(this);
  VmClass& stored = mClasses.back();
  stored.setName(name);
  mClassTable.set(localID, name, stored.getID());
  return stored;
}

// A class derives from itself, so the same resolvable name given twice yields true.
bool VmCode::isSubclass(const std::string& className, const std::string& baseName) const {
  const VmClass* cls = getClass(className, true);
  const VmClass* base = getClass(baseName, true);
  if (cls == nullptr || base == nullptr) return false;
  return cls->derivesFrom(base->getID());
}

void VmCode::addReferencedCode(const RCPtr<VmCode>& code) {
  // A code holding a reference to itself would never reach a count of zero. The set keeps one
  // reference however often a code is added.
  if (code && code.get() != this) mReferencedCodes.insert(code);
}

int32_t VmCode::getIntConst(int32_t id) const { return poolEntry(mIntConsts, id); }

float VmCode::getFloatConst(int32_t id) const { return poolEntry(mFloatConsts, id); }

std::string VmCode::getStringConst(int32_t id) const { return poolEntry(mStringConsts, id); }

int32_t VmCode::appendByte(uint8_t byte) {
  mCodeBytes.push_back(byte);
  // Growing may move the bytes, and the plan has an entry per offset, so it no longer fits.
  mPlan.clear();
  mPlanOf = nullptr;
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

void VmCode::endTick() {
  // A tick in which this code ran nothing is not counted, so the average covers only ticks that
  // used it.
  if (mTickInstructions <= 0) return;
  ++mTicks;
  mMostInOneTick = std::max(mMostInOneTick, mTickInstructions);
  mTickInstructions = 0;
}

void VmCode::printStatistics() {
  // The open tick counts towards the maximum and the total but not the number of ticks. With
  // closed ticks of 10 and 20 instructions and 36 in the open one, the line shows total 66, ticks
  // 2, average 33, maximum 36.
  mMostInOneTick = std::max(mMostInOneTick, mTickInstructions);
  // No tick counted yet: the average of nothing is 0.
  const int64_t average =
      mTicks > 0 ? static_cast<int64_t>(static_cast<double>(mTotalInstructions) / static_cast<double>(mTicks)) : 0;
  if (!ErrorLog::isEnabled('c')) return;
  ErrorLog::printString("VM instructions '" + mName + "': total/ticks/avg/max " + std::to_string(mTotalInstructions) +
                        " " + std::to_string(mTicks) + " " + std::to_string(average) + " " +
                        std::to_string(mMostInOneTick) + " ");
}

void VmCode::bindNativeClasses() {
  if (SystemClassRegistry::installed() == nullptr) return;
  // Only the entries present now: the shadows added below are not visited.
  const int count = mClassTable.count();
  for (int i = 0; i < count; ++i) {
    // Class numbers need not be dense: the gaps between them hold no class.
    if (mClassTable.getName(i).empty()) continue;
    VmClass* currentClass = VmCodeManager::getInstance().findClass(mClassTable.at(i));
    QV_ASSERT(currentClass);
    if (currentClass != nullptr) bindClass(currentClass);
  }
}

void VmCode::bindClass(VmClass* cls) {
  if (cls == nullptr) {
    ErrorLog::suspend(__FILE__, __LINE__, "!!classID");
    return;
  }
  const SystemClassRegistry* registry = SystemClassRegistry::installed();
  if (registry == nullptr || !registry->hasFunctionTable(cls->getName())) return;
  const int accessSpecifier = getAccessSpecifier(*cls);
  QV_ASSERT(accessSpecifier);
  VmClass* shadow = createShadowClass(*cls);
  const NativeFunctionTable* vft = registry->getFunctionTable(accessSpecifier);
  QV_ASSERT(vft);
  if (vft == nullptr) return;
  shadow->setVTable(vft);
  patchMethodsInClass(shadow, *vft);
}

// Joins the bits of the class and all its bases: a class giving 1 whose parent gives 4 yields 5.
// The result selects the function table in bindClass.
int VmCode::getAccessSpecifier(const VmClass& cls) const {
  const SystemClassRegistry* registry = SystemClassRegistry::installed();
  if (registry == nullptr) return 0;
  int access = 0;
  for (const VmClass* thisClass = &cls; thisClass != nullptr; thisClass = thisClass->getParent()) {
    access |= registry->getSpecifierFromSystemClassName(thisClass->getName());
  }
  return access;
}

VmClass* VmCode::createShadowClass(const VmClass& cls) {
  const std::string name = kShadowPrefix + cls.getName();
  // A working copy, since cls is const; addClass copies it again, and the ID this one took is
  // given back on return.
  VmClass shadow(cls);
  shadow.setName(name);
  // The shadow derives from the class it copies, which puts the original in the chain that
  // patchMethodsInClass walks.
  shadow.setParent(cls.getID());
  return &addClass(name, shadow);
}

void VmCode::patchMethodsInClass(VmClass* newClass, const NativeFunctionTable& table) {
  QV_ASSERT(newClass);
  if (newClass == nullptr) return;
  // The chain from the root down; walked without recursion, however deep.
  std::vector<VmClass*> chain;
  for (VmClass* cls = newClass; cls != nullptr; cls = cls->getParent()) chain.push_back(cls);
  for (auto cls = chain.rbegin(); cls != chain.rend(); ++cls) {
    // Taking the table for change also makes call sites look their targets up again, which the new
    // code addresses require.
    NameTable<VmMethod>& methods = (*cls)->getMethods();
    for (int i = 0; i < methods.count(); ++i) {
      CallTrace trace("get current method", kTraceSource, __LINE__);
      VmMethod& method = methods.at(i);
      // The first entry of exactly the same name wins, letter case included; its position becomes
      // the stub's operand.
      size_t found = 0;
      while (found < table.size() && (table[found].name == nullptr || method.getName() != table[found].name)) ++found;
      if (found >= table.size() || found >= kMaxNativeFunctions) {
        // A class file can name a method the table lacks: reported, and the
        // rest of this class stays as compiled.
        ErrorLog::printError("VmCode::patchMethodsInClass: Printing erroneous vft...\n");
        for (const NativeFunction& entry : table)
          ErrorLog::printError("  %s\n", entry.name != nullptr ? entry.name : "");
        ErrorLog::printError("VmCode::patchMethodsInClass: Function %s not found in native code!\n",
                             method.getName().c_str());
        // Leaves only this class's loop: methods already patched keep their stubs, and classes
        // further down the chain are still visited.
        break;
      }
      // Each stub takes four bytes. For table position 5 and a code size of 100, the bytes at 100
      // to 103 are INVOKENATIVE, 5, 0, RETURN, and the method then starts at 100. A base class
      // reached again through another bound class gets fresh stubs, and the latest address counts.
      const int32_t offset = appendByte(OPCODE_INVOKENATIVE);
      appendByte(static_cast<uint8_t>(found));
      appendByte(0);  // the table holds at most 256 functions
      appendByte(OPCODE_RETURN);
      method.setCodeAddress(VmCodeAddress(this, offset));
    }
  }
}
