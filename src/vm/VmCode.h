#ifndef QV_VM_VMCODE_H
#define QV_VM_VMCODE_H

#include "util/NameTable.h"
#include "util/RCPtr.h"
#include "vm/CodeStep.h"
#include "vm/NativeFunction.h"
#include "vm/VmClass.h"
#include "vm/VmClassID.h"
#include "vm/VmCodeBase.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <istream>
#include <list>
#include <set>
#include <string>
#include <vector>

// Everything loaded from one compiled ICE file (.vmf): the classes it
// defines, the table of every class it refers to, the byte code of their
// methods and the constants the byte code uses. Reference counted: the code
// manager, machines (and their call frames) and other codes hold it, and it
// goes with the last of them, its classes with it. Its methods only name it.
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
  // The class of a file-local class number, or null (also for a number
  // outside the table).
  VmClass* getClassAt(int32_t number) const;
  int32_t getClassCount() const { return mClassTable.count(); }
  // Copies the class into this code (the copy has its own ID) and enters it
  // at the end of the class table; returns the copy.
  VmClass& addClass(const std::string& name, const VmClass& cls);
  const ClassList& getClasses() const { return mClasses; }
  // True when both names resolve (loading when needed) and the first class
  // derives from the second.
  bool isSubclass(const std::string& className, const std::string& baseName) const;

  // Keeps another code alive at least as long as this one.
  void addReferencedCode(const RCPtr<VmCode>& code);
  const std::set<RCPtr<VmCode>>& getReferencedCodes() const { return mReferencedCodes; }

  // Constants by ID; an ID outside the pool throws std::out_of_range
  // ("vector").
  int32_t getIntConst(int32_t id) const;
  float getFloatConst(int32_t id) const;
  std::string getStringConst(int32_t id) const;
  std::vector<int32_t>& getIntConsts() { return mIntConsts; }
  std::vector<float>& getFloatConsts() { return mFloatConsts; }
  std::vector<std::string>& getStringConsts() { return mStringConsts; }
  const std::vector<int32_t>& getIntConsts() const { return mIntConsts; }
  const std::vector<float>& getFloatConsts() const { return mFloatConsts; }
  const std::vector<std::string>& getStringConsts() const { return mStringConsts; }

  // The byte code of all methods, then the native stubs.
  const std::vector<uint8_t>& getCodeBytes() const { return mCodeBytes; }
  // Whoever may change the bytes takes them through here, which makes the
  // interpreter's plan of them anew before they next run.
  std::vector<uint8_t>& getCodeBytes() {
    mPlanOf = nullptr;
    return mCodeBytes;
  }
  int32_t getCodeSize() const { return static_cast<int32_t>(mCodeBytes.size()); }
  // Appends one byte; returns its offset.
  int32_t appendByte(uint8_t byte);
  // The interpreter's plan of the byte code, shared by every machine that
  // runs it: an entry per offset and one for the end (see Interpreter). It
  // no longer counts once the code is cleared, grows or its bytes are taken
  // for change; the interpreter then makes it anew.
  std::vector<CodeStep>& getPlan() { return mPlan; }
  const uint8_t* getPlanOf() const { return mPlanOf; }
  void setPlanOf(const uint8_t* bytes) { mPlanOf = bytes; }
  // The classes the interpreter found for the code's new frames, by class
  // table index (null where none is known): only classes of this code,
  // which live as long as it, kept while its classes and class table stay
  // as they are.
  std::vector<const VmClass*>& getFrameClasses() { return mFrameClasses; }
  // What the interpreter found for each INVOKE of the plan (numbered in
  // the plan): the receiver's class, the method's offset in this code and,
  // where the method makes its frame object first, the frame's class (and
  // the ID it is made with). Kept with the plan; an entry counts only while
  // VmClass::callTargetChanges() is what it was when it was filled.
  struct CallSite {
    uint32_t changes = 0;
    bool filled = false;
    VmType receiver;
    int32_t entry = 0;
    const VmClass* frameClass = nullptr;
    VmClassID frameClassID = kNoClassID;
    // Where the method's first steps make its frame object from a plain
    // image and store its object and arguments (at most kQuickStores): the
    // frame object's type, image and item count, whether its class has no
    // destroy method, the fields stored, and the offset after the stores.
    static constexpr int32_t kQuickStores = 4;
    bool quickFrame = false;
    bool quietFrame = false;
    uint8_t stores = 0;
    VmType frameType;
    int32_t frameItems = 0;
    const VmData* frameImage = nullptr;
    uint16_t storeFields[kQuickStores] = {};
    int32_t afterStores = 0;
    // The first field the image is copied into (the stores fill those
    // before it), and the instructions the call and the stores count.
    int32_t imageFrom = 0;
    int32_t quickInstructions = 0;
    // Where the method starts with the base case of a recursion on its
    // argument (codeplan::findBaseCase), into a local the stores leave
    // plain, and its frame is released quietly: a call whose argument
    // takes that branch returns the argument (or the constant the branch
    // assigns) as the frame's making, the branch and its return would. The
    // arguments that take it (codeplan::TakenRange: bits(argument) -
    // baseFrom, unsigned, at most baseSpan), and the instructions from the
    // call to the return (the countdown must be above them).
    bool baseCase = false;
    bool baseAnswersConstant = false;
    int32_t baseAnswer = 0;
    uint32_t baseFrom = 0;
    uint32_t baseSpan = 0;
    int32_t baseRoom = 0;
  };
  std::vector<CallSite>& getCallSites() { return mCallSites; }

  // Instruction statistics: the interpreter counts every instruction it
  // runs in this code, and the frame loop closes each tick. 64 bits: a game
  // runs long enough to pass 2^31 instructions in one code.
  void countInstruction() {
    ++mTotalInstructions;
    ++mTickInstructions;
  }
  void countInstructions(int64_t count) {
    mTotalInstructions += count;
    mTickInstructions += count;
  }
  void endTick();
  // "VM instructions '<name>': total/ticks/avg/max ..." under log letter 'c'.
  void printStatistics();
  int64_t getTotalInstructions() const { return mTotalInstructions; }
  int64_t getTickInstructions() const { return mTickInstructions; }
  int64_t getTicks() const { return mTicks; }
  int64_t getMostInOneTick() const { return mMostInOneTick; }

  // Listing (see CodeListing). Each returns true and writes the number of
  // the listing line on which the instruction at the offset stands.
  bool printListing(std::ostream& out, int32_t offset, int32_t& line, bool showOffsets = true) const;
  bool printClasses(std::ostream& out, int32_t& lines) const;
  bool printCode(std::ostream& out, bool showOffsets, int32_t offset, int32_t& line) const;
  // Writes the instruction at the offset as the trace shows it; returns the
  // offset after it.
  int32_t printInstruction(std::ostream& out, int32_t offset) const;
  // Bytes of the instruction at the offset, operands included.
  int32_t getInstructionLength(int32_t offset) const;

  // Binding of the ICE system classes to their native methods (the last
  // step of a load; nothing happens while no system-class registry is
  // installed).
  void bindNativeClasses();
  void bindClass(VmClass* cls);
  int getAccessSpecifier(const VmClass& cls) const;
  VmClass* createShadowClass(const VmClass& cls);
  void patchMethodsInClass(VmClass* newClass, const NativeFunctionTable& table);

  // What the .vmf readers fill while a file loads. Either taken for change
  // forgets the frame classes found.
  ClassList& getClassList() {
    mFrameClasses.clear();
    VmClass::noteCallTargetsChanged();
    return mClasses;
  }
  NameTable<VmClassID>& getClassTable() {
    mFrameClasses.clear();
    VmClass::noteCallTargetsChanged();
    return mClassTable;
  }
  const NameTable<VmClassID>& getClassTable() const { return mClassTable; }
  // A new class of this file at its file-local number; the class table
  // entry holds its name and ID.
  VmClass& defineClass(int localID, const std::string& name);
  // Empties classes, tables, pools, code and statistics.
  void clear();

private:
  ClassList mClasses;  // owned; the first is the placeholder
  NameTable<VmClassID> mClassTable;
  std::set<RCPtr<VmCode>> mReferencedCodes;
  std::vector<int32_t> mIntConsts;
  std::vector<float> mFloatConsts;
  std::vector<std::string> mStringConsts;
  std::vector<uint8_t> mCodeBytes;
  std::vector<CodeStep> mPlan;
  const uint8_t* mPlanOf = nullptr;  // the bytes the plan was made from
  std::vector<const VmClass*> mFrameClasses;
  std::vector<CallSite> mCallSites;
  std::string mName;
  int64_t mTotalInstructions = 0;
  int64_t mTickInstructions = 0;
  int64_t mMostInOneTick = 0;
  int64_t mTicks = 0;
};

#endif
