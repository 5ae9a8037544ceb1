#ifndef QV_VM_VIRTUALMACHINE_H
#define QV_VM_VIRTUALMACHINE_H

#include "util/IDManager.h"
#include "util/RCPtr.h"
#include "vm/CallStack.h"
#include "vm/StackOps.h"
#include "vm/VmClassID.h"
#include "vm/VmCode.h"
#include "vm/VmData.h"
#include "vm/VmHeap.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class VmClass;

// One ICE virtual machine: the code of the class it runs with its
// instruction pointer, the call-frame stack, the operand stack (through its
// StackOps), its own heap, the main object it was made for, and the run
// state the interpreter keeps. Every scripted object of the game owns one,
// known everywhere by its VM ID (1 to 2000) in the global VM-ID table;
// values name the machine whose heap holds them by that ID, so a value of a
// destroyed machine is recognised as dead rather than followed.
//
// Construction makes the heap (16384 items) and enters the machine in the
// VM-ID table. When every ID is in use the machine gets the null ID 0 and is
// entered nowhere: create() then destroys it again and answers 0, and a
// subclass's owner must test getID() in the same way. Destruction first
// drops the main object (its destroy method runs while the machine is still
// whole), then clears the table entry, so values that still refer to this
// machine find no machine and release nothing; then the heap goes, the
// operand stack, the call frames and the code.
//
// Native code reaches ICE through the calls below, through ICEsub and
// ICEfunc (one call by method name) and through VMProxy (a class in a
// machine of its own). Main thread only.
class VirtualMachine {
public:
  static constexpr int16_t kFirstID = 1;
  static constexpr int16_t kLastID = 2000;
  static constexpr int16_t kNullID = IDManager<int16_t, VirtualMachine>::kNullID;
  static constexpr int32_t kDefaultMaxTicks = 200000;

  // Result codes of the native calls beyond the interpreter's exit states.
  enum CallResult : int32_t {
    kTargetNotObject = 10,  // the target value is not an object
    kNoSuchMethod = 11,     // the target's class has no method of that name
    kMachineGone = 12,      // the machine of a handler or of its object is gone
  };

  // Receives the text of every machine exception that aborts a run.
  using ErrorCallback = void (*)(const std::string& errorText);

  VirtualMachine();
  VirtualMachine(const VirtualMachine&) = delete;
  VirtualMachine& operator=(const VirtualMachine&) = delete;
  virtual ~VirtualMachine();

  // A new machine, which lives until destroyed by its ID; the null ID when
  // no ID was free (nothing is left behind then).
  static int16_t create();
  // Destroys the machine with that ID; nothing when there is none.
  static void destroyByID(int16_t id);
  // Destroys every machine, lowest ID first.
  static void destroyAll();
  // The machine registered under the ID, or null.
  static VirtualMachine* findByID(int16_t id) {
    // A negative ID reads as a large one: one test for both ends.
    return static_cast<uint16_t>(id) <= static_cast<uint16_t>(kLastID) ? sMachines[id] : nullptr;
  }
  // The same, but a missing machine is reported by assertion.
  static VirtualMachine* getByID(int16_t id) {
    VirtualMachine* vm = findByID(id);
    return vm != nullptr ? vm : reportMissing(id);
  }

  static void setErrorCallback(ErrorCallback callback);
  static ErrorCallback getErrorCallback();

  // True for the exit states of a call that succeeded: 1 and 6.
  static bool callSucceeded(int32_t result);

  int16_t getID() const { return mID; }
  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  // The path of the .vmf file the running class came from.
  const std::string& getVMFName() const { return mVMFPath; }
  VmData& getMainObject() { return mMainObject; }
  VmHeap& getHeap() { return mHeap; }
  StackOps& getStackOps() { return mStackOps; }
  const StackOps& getStackOps() const { return mStackOps; }
  CallStack& getCallStack() { return mCallStack; }
  const CallStack& getCallStack() const { return mCallStack; }

  // The world object that owns the machine; not owned.
  void* getOwner() const { return mOwner; }
  void setOwner(void* owner) { mOwner = owner; }
  bool isAlive() const { return mAlive; }
  void setAlive(bool alive) { mAlive = alive; }

  // Free-form properties, shown in the state dump. getProperty leaves the
  // value untouched and answers false for a key that is not set.
  bool getProperty(const std::string& key, std::string& value) const;
  bool setProperty(const std::string& key, const std::string& value);

  // The code being run and the instruction pointer, an offset into its
  // bytes.
  RCPtr<VmCode> getCode() const { return mCode; }
  // Takes a reference on the new code before the old one is released.
  void setCode(VmCode* code);
  int32_t getIP() const { return mIP; }
  // An offset beyond the code is logged and refused; the end itself is
  // accepted.
  bool setIP(int32_t offset);
  // Code and instruction pointer move to the entry of the class's method.
  // A method number outside the class's table, a method without code or an
  // entry outside its code is logged and refused, changing nothing.
  bool enterMethod(const VmClass& cls, int32_t methodID);
  // Instruction pointer 0 and an empty operand stack; code, heap and call
  // frames stay.
  void reset();

  // Runs the code from the instruction pointer; count is an instruction
  // budget (0 for none). Returns the exit state (ExitState).
  int32_t run(int32_t count = 0);
  bool isRunning() const { return mRunning; }
  void setRunning(bool running) { mRunning = running; }
  int32_t getMaxTicks() const { return mMaxTicks; }
  void setMaxTicks(int32_t maxTicks) { mMaxTicks = maxTicks; }
  int32_t getLastRunCount() const { return mLastRunCount; }
  bool isRecording() const { return mRecord; }
  void setRecord(bool record);

  // Native calls into ICE. The caller pushes the arguments first, the last
  // declared one first; the call pushes the target object (null: the main
  // object) above them. A function's result is left on the operand stack.
  // The result is an exit state (success: callSucceeded) or a CallResult.
  // A budget of 0 runs the method to its end; 1 runs nothing and answers
  // EXIT_COUNTEXPIRED; n > 1 runs at most n - 1 instructions. A call that
  // ends in any other way than returning (or, with a budget, stopping where
  // it can resume) leaves the call stack, code and instruction pointer as
  // they were before it.
  int32_t callMethod(const std::string& method, int32_t budget = 0, const VmData* target = nullptr);
  int32_t callMethodByIndex(int32_t methodID, const VmData* target = nullptr, int32_t budget = 0);
  // Whether the target's class (null: the main object's) has the method:
  // native code asks before calling a method a class may leave out, so
  // that a missing optional method is skipped without a log line.
  bool definesMethod(const std::string& method, const VmData* target = nullptr) const;
  int32_t invokeHandler(const VmData& handler, int32_t budget = 0);
  // Called by the heap when the last reference to an object goes, while the
  // object's block and fields are still intact: runs the destroy method of
  // the object's class, if it has one.
  virtual void callDestroy(const VmData& object);

  // Loading a class and making its object the main object. initArgs names
  // the system object init takes: empty for none, one class name, or several
  // separated by blanks (the one init's parameter names is chosen).
  bool loadVMF(const std::string& path, bool fileSystem = false, const std::string& initArgs = std::string());
  bool loadClass(const std::string& className, const std::string& initArgs = std::string());
  // Whether the class of a compiled class file could be handed the system
  // object initWithSystemObject makes for it: false only when the file's
  // code loads and knows no such system class (a helper class kept beside
  // the components, say), so a caller can pass it by without the load
  // reporting a failure. A file that does not load answers true, leaving
  // the report to the load itself.
  static bool classFileTakesSystemObject(const std::string& path, const std::string& systemClassName);
  // A failed instantiation answers false and leaves the operand stack, the
  // code, the name and the main object as they were.
  virtual bool instantiateLoadedClass(VmClass& cls, const std::string& initArgs);

  // New objects, pushed on the operand stack. newObject runs init without
  // arguments; initWithSystemObject hands init a new object of the class
  // "Shadow" + the system class; initWithAnySystemObject chooses the system
  // class among the blank-separated names by init's parameter.
  bool newObject(const std::string& className);
  bool initWithSystemObject(const std::string& className, const std::string& systemClassName);
  bool initWithAnySystemObject(const std::string& className, const std::string& systemClassNames);
  // An object of a class of this machine's code with every field cleared;
  // the class ID, or -1. The first object allocated in a machine names it
  // and becomes its main object.
  VmClassID allocateAndClearObject(const std::string& className);
  // Allocates an object of the class in this heap, each field set by its
  // declared type (integer 0, float 0.0, a new empty string, else null),
  // and pushes it. False when no class has the ID.
  bool allocateObject(VmClassID classID);

  // The named data object of that index and name, made (and its init run
  // with the name) on first use; a class not derived from NamedData gives
  // the null value.
  VmData getNamedData(uint16_t index, const std::string& className, const std::string& name);
  VmData getNamedData(const std::string& className, const std::string& name) {
    return getNamedData(0, className, name);
  }
  size_t getNamedDataIndexCount() const { return mNamedData.size(); }

  // Whether the object's class is the class or derives from it; a class
  // name this machine's code does not know gives false.
  bool isInstanceOf(const VmData& object, VmClassID classID) const;
  bool isInstanceOf(const VmData& object, const std::string& className) const;
  // A string with room for n characters, copied from the text (at most n
  // characters; n question marks for null), whose first character is then
  // set to the terminating zero: it reads as the empty string.
  VmData makeStringBuffer(int32_t n, const char* text);

  // The state dump of error reports: "in VM <id> running <name>", the
  // properties, the call stack and the data stack.
  void print(std::ostream& out) const;

private:
  static IDManager<int16_t, VirtualMachine>& idTable();
  static VirtualMachine* reportMissing(int16_t id);

  // The machines by ID, as entered in the ID table: values find their
  // machine here on every count they add or release.
  static VirtualMachine* sMachines[kLastID + 1];

  // Frees the call frames above the depth and puts code and instruction
  // pointer back.
  void unwindCall(int32_t depth, int32_t ip, const RCPtr<VmCode>& code);
  // Ends a native call the interpreter could not finish; the machine is
  // idle again and the call answers EXIT_ABORT.
  int32_t abortCall(const std::string& className, const std::string& why);
  // The fields of a new object start as 0, 0.0 and "".
  void clearFields(const VmClass& cls, VmData& object);
  // allocateObject's new object of the class found for the ID, made into
  // object (null before); false, with the report, when the heap cannot
  // hold it. Where the block's offset is asked for, it is set when known
  // at once (-1 otherwise); the block is as long as the class has fields.
  bool makeObject(const VmClass& cls, VmClassID classID, VmData& object, int32_t* offset = nullptr);
  void printCallStack(std::ostream& out) const;

  // Destroyed in the reverse order: the heap first, the code last.
  RCPtr<VmCode> mCode;
  std::string mName;  // the name of the class instantiated in it
  std::map<std::string, std::string> mProperties;
  std::vector<std::map<std::string, VmData>> mNamedData;
  std::string mVMFPath;
  VmData mMainObject;
  CallStack mCallStack;
  StackOps mStackOps;
  VmHeap mHeap;
  const uint8_t* mCodeSpace = nullptr;  // the bytes of mCode
  int32_t mCodeSize = 0;
  int32_t mIP = 0;
  int32_t mLastRunCount = 0;
  int32_t mMaxTicks = kDefaultMaxTicks;
  void* mOwner = nullptr;
  bool mRunning = false;
  bool mRecord = false;
  bool mAlive = true;
  int16_t mID = kNullID;

  friend class Interpreter;
};

#endif
