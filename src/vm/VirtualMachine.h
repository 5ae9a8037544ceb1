#ifndef QV_VM_VIRTUALMACHINE_H
#define QV_VM_VIRTUALMACHINE_H

#include "util/IDManager.h"
#include "vm/VmHeap.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class VmData;

// One ICE virtual machine. This is the part that values and the heap rely
// on: the machine's ID in the global VM-ID table, its heap and its name. The
// interpreter, the call stack, loading and instantiation are built on top of
// it.
//
// Construction makes the heap (16384 items) and then enters the machine in
// the VM-ID table under a new ID (1 to 2000); destruction clears the table
// entry before the heap goes, so values that still refer to this machine find
// no machine and release nothing.
class VirtualMachine {
public:
  static constexpr int16_t kFirstID = 1;
  static constexpr int16_t kLastID = 2000;

  VirtualMachine();
  VirtualMachine(const VirtualMachine&) = delete;
  VirtualMachine& operator=(const VirtualMachine&) = delete;
  virtual ~VirtualMachine();

  // The machine registered under the ID, or null.
  static VirtualMachine* findByID(int16_t id);
  // The same, but a missing machine is reported by assertion.
  static VirtualMachine* getByID(int16_t id);

  int16_t getID() const { return mID; }
  const std::string& getName() const { return mName; }
  VmHeap& getHeap() { return mHeap; }

  // Called by the heap when the last reference to an object goes, while the
  // object's block and fields are still intact: runs the destroy method of
  // the object's class. Nothing to run until the interpreter is in place.
  virtual void callDestroy(const VmData& object);

  // The state dump of error reports: "in VM <id> running <name>", then the
  // call and data stacks once the interpreter keeps them.
  void print(std::ostream& out) const;

private:
  static IDManager<int16_t, VirtualMachine>& idTable();

  std::string mName;  // the name of the first class instantiated in it
  VmHeap mHeap;
  int16_t mID;
};

#endif
