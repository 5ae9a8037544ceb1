#ifndef QV_VM_VIRTUALMACHINE_H
#define QV_VM_VIRTUALMACHINE_H

#include "util/IDManager.h"
#include "util/RCPtr.h"
#include "vm/CallStack.h"
#include "vm/StackOps.h"
#include "vm/VmClassID.h"
#include "vm/VmCode.h"
#include "vm/VmHeap.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class VmClass;
class VmData;

// One ICE virtual machine. This is the part that values, the heap and the
// interpreter rely on: the machine's ID in the global VM-ID table, its heap
// and its name, the code it runs with its instruction pointer, the call-frame
// stack, the operand stack (through its StackOps) and the run state the
// interpreter keeps. Loading, instantiation and native calls are built on
// top of it.
//
// Construction makes the heap (16384 items) and then enters the machine in
// the VM-ID table under a new ID (1 to 2000); destruction clears the table
// entry before the heap goes, so values that still refer to this machine find
// no machine and release nothing. The heap goes first, then the operand
// stack, then the call frames, then the code.
class VirtualMachine {
public:
  static constexpr int16_t kFirstID = 1;
  static constexpr int16_t kLastID = 2000;
  static constexpr int32_t kDefaultMaxTicks = 200000;

  // Receives the text of every machine exception that aborts a run.
  using ErrorCallback = void (*)(const std::string& errorText);

  VirtualMachine();
  VirtualMachine(const VirtualMachine&) = delete;
  VirtualMachine& operator=(const VirtualMachine&) = delete;
  virtual ~VirtualMachine();

  // The machine registered under the ID, or null.
  static VirtualMachine* findByID(int16_t id);
  // The same, but a missing machine is reported by assertion.
  static VirtualMachine* getByID(int16_t id);

  static void setErrorCallback(ErrorCallback callback);
  static ErrorCallback getErrorCallback();

  int16_t getID() const { return mID; }
  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  VmHeap& getHeap() { return mHeap; }
  StackOps& getStackOps() { return mStackOps; }
  const StackOps& getStackOps() const { return mStackOps; }
  CallStack& getCallStack() { return mCallStack; }
  const CallStack& getCallStack() const { return mCallStack; }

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

  // Runs the code from the instruction pointer; count is an instruction
  // budget (0 for none). Returns the exit state (ExitState).
  int32_t run(int32_t count = 0);
  bool isRunning() const { return mRunning; }
  void setRunning(bool running) { mRunning = running; }
  int32_t getMaxTicks() const { return mMaxTicks; }
  void setMaxTicks(int32_t maxTicks) { mMaxTicks = maxTicks; }
  int32_t getLastRunCount() const { return mLastRunCount; }
  bool isRecording() const { return mRecord; }
  void setRecord(bool record) { mRecord = record; }

  // Whether the object's class is the class or derives from it.
  bool isInstanceOf(const VmData& object, VmClassID classID) const;
  // Allocates an object of the class in this heap, each field set by its
  // declared type (integer 0, float 0.0, a new empty string, else null),
  // and pushes it. False when no class has the ID.
  bool allocateObject(VmClassID classID);
  // A string with room for n characters, copied from the text (at most n
  // characters; n question marks for null), whose first character is then
  // set to the terminating zero: it reads as the empty string.
  VmData makeStringBuffer(int32_t n, const char* text);

  // Called by the heap when the last reference to an object goes, while the
  // object's block and fields are still intact: runs the destroy method of
  // the object's class. Nothing to run until native calls are in place.
  virtual void callDestroy(const VmData& object);

  // The state dump of error reports: "in VM <id> running <name>", then the
  // call and data stacks once the interpreter keeps them.
  void print(std::ostream& out) const;

private:
  static IDManager<int16_t, VirtualMachine>& idTable();

  std::string mName;  // the name of the first class instantiated in it
  RCPtr<VmCode> mCode;
  const uint8_t* mCodeSpace = nullptr;  // the bytes of mCode
  int32_t mCodeSize = 0;
  int32_t mIP = 0;
  bool mRunning = false;
  bool mRecord = false;
  int32_t mLastRunCount = 0;
  int32_t mMaxTicks = kDefaultMaxTicks;
  CallStack mCallStack;
  StackOps mStackOps;
  VmHeap mHeap;
  int16_t mID;

  friend class Interpreter;
};

#endif
