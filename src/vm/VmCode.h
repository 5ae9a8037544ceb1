#ifndef QV_VM_VMCODE_H
#define QV_VM_VMCODE_H

#include "util/NameTable.h"
#include "util/RCPtr.h"
#include "vm/SystemFunction.h"
#include "vm/VmClass.h"
#include "vm/VmClassID.h"
#include "vm/VmCodeBase.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <list>
#include <set>
#include <string>
#include <vector>

// Everything loaded from one compiled ICE file (.vmf): the classes it
// defines, the table of every class it refers to, the byte code of their
// methods and the constants the byte code uses. Reference counted: the code
// manager, machines, methods and other codes hold it, and it goes with the
// last of them, its classes with it.
class VmCode : public VmCodeBase {
public:
  using ClassList = std::list<VmClass>;

  explicit VmCode(const std::string& name = std::string());
  ~VmCode() override;
  VmCode(const VmCode&) = delete;
  VmCode& operator=(const VmCode&) = delete;

  // Replaces the whole content with the file's; false, with the code left
  // empty, when the file is refused. The name must be set first, and the
  // caller must hold a reference to the code while it loads.
  bool Load(std::istream& in);

  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }

  // Classes by name (any letter case). When the file does not know the name
  // and load is set, the code manager loads the class along the search path.
  VmClass* getClass(const std::string& name, bool load) const;
  // The ID of the class by name, loading it when needed; -1 when none.
  VmClassID getClassID(const std::string& name) const;
  // The class of a file-local class number, or null.
  VmClass* getClassAt(int localID) const;
  int getClassCount() const { return mClassTable.count(); }
  // Copies the class into this code (the copy has its own ID) and enters it
  // at the end of the class table; returns the copy.
  VmClass& addClass(const std::string& name, const VmClass& cls);
  // True when both names resolve (loading when needed) and the first class
  // derives from the second.
  bool isSubclass(const std::string& className, const std::string& baseName) const;

  // Keeps another code alive at least as long as this one.
  void addReferencedCode(const RCPtr<VmCode>& code);
  const std::set<RCPtr<VmCode>>& getReferencedCodes() const { return mReferencedCodes; }

  // Constants by ID; an ID outside the pool throws std::out_of_range.
  int32_t getIntConst(size_t id) const;
  float getFloatConst(size_t id) const;
  std::string getStringConst(size_t id) const;

  // The byte code of all methods, then the native stubs.
  const std::vector<uint8_t>& getByteCode() const { return mCode; }
  // Appends a byte; returns its offset.
  size_t appendByte(uint8_t byte);

  // Instruction statistics: the interpreter counts every instruction it
  // runs in this code, and the frame loop closes each tick.
  void countInstruction() {
    mTotalInstructions = wrapIncrement(mTotalInstructions);
    mInstructionsThisTick = wrapIncrement(mInstructionsThisTick);
  }
  void endTick();
  // "VM instructions '<name>': total/ticks/avg/max ..." under log letter 'c'.
  void printStatistics();
  int32_t getTotalInstructions() const { return mTotalInstructions; }
  int32_t getTicks() const { return mTicks; }
  int32_t getMostInOneTick() const { return mMostInOneTick; }

  // Binding of the ICE system classes to their native methods (the last
  // step of a load; nothing happens while no system-class registry is
  // installed).
  void bindNativeClasses();
  void bindClass(VmClass* cls);
  int getAccessSpecifier(const VmClass& cls) const;
  VmClass* createShadowClass(const VmClass& cls);
  void patchMethodsInClass(VmClass* newClass, const FunctionTable& table);

  // What the .vmf readers fill while a file loads.
  ClassList& getClassList() { return mClasses; }
  const ClassList& getClassList() const { return mClasses; }
  NameTable<VmClassID>& getClassTable() { return mClassTable; }
  const NameTable<VmClassID>& getClassTable() const { return mClassTable; }
  std::vector<uint8_t>& getByteCode() { return mCode; }
  std::vector<int32_t>& getIntConsts() { return mIntConsts; }
  std::vector<float>& getFloatConsts() { return mFloatConsts; }
  std::vector<std::string>& getStringConsts() { return mStringConsts; }
  const std::vector<std::string>& getStringConsts() const { return mStringConsts; }
  // A new class of this file at its file-local number; the class table
  // entry holds its name and ID.
  VmClass& defineClass(int localID, const std::string& name);
  // Empties classes, tables, pools, code and statistics.
  void clear();

private:
  static int32_t wrapIncrement(int32_t count) {
    return static_cast<int32_t>(static_cast<uint32_t>(count) + 1u);
  }

  ClassList mClasses;
  NameTable<VmClassID> mClassTable;
  std::set<RCPtr<VmCode>> mReferencedCodes;
  std::vector<int32_t> mIntConsts;
  std::vector<float> mFloatConsts;
  std::vector<std::string> mStringConsts;
  std::vector<uint8_t> mCode;
  std::string mName;
  int32_t mTotalInstructions = 0;
  int32_t mInstructionsThisTick = 0;
  int32_t mMostInOneTick = 0;
  int32_t mTicks = 0;
};

#endif
