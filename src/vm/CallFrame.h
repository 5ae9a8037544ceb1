#ifndef QV_VM_CALLFRAME_H
#define QV_VM_CALLFRAME_H

#include "util/RCPtr.h"
#include "vm/VmCode.h"
#include "vm/VmData.h"

#include <cstdint>

// One level of the call-frame stack: the object the method at this level
// runs on (stored by SETFRAME), the offset at which the caller continues and
// the caller's code, held while the frame is in use. A free slot holds a
// null object and no code; the rest of its place is written when it is
// pushed (enter), not when it is freed.
struct CallFrame {
  // The return offset that hands control back to native code.
  static constexpr int32_t kNativeReturn = -1;

  VmData object;
  int32_t returnIP = kNativeReturn;
  RCPtr<VmCode> code;
  // Where the object's fields lie in the heap of the machine the stack
  // belongs to, while the object is one of that machine's: set with the
  // object, -1 otherwise. The block cannot move while the frame holds it.
  int32_t fieldsOffset = -1;
  int32_t fieldsLength = 0;
  // The first of those fields (the heap's items do not move while the
  // machine lives), null where no block is known.
  VmData* fields = nullptr;
  // Set with a known block when the object's class has no destroy method
  // and the frame returns into code: a return that finds nothing else
  // holding the object gives its block back without running anything.
  bool quietRelease = false;

  // A slot pushed: the return offset, and no known block yet.
  void enter(int32_t returnTo) {
    returnIP = returnTo;
    fieldsOffset = -1;
    fieldsLength = 0;
    fields = nullptr;
    quietRelease = false;
  }
  // A freed slot: no return place and no known block (the object and the
  // code are the caller's to hand out or release).
  void forgetPlace() {
    returnIP = kNativeReturn;
    fieldsOffset = -1;
    fieldsLength = 0;
    fields = nullptr;
    quietRelease = false;
  }
};

#endif
