#ifndef QV_VM_TEMPVMMANAGER_H
#define QV_VM_TEMPVMMANAGER_H

#include "util/Singleton.h"

#include <cstdint>
#include <cstddef>
#include <deque>

// The pool of spare machines that TempVm lends: first in, first out, so
// the machine given back longest ago is lent first. A machine is made only
// when every pooled one is lent out; the pool never shrinks before it is
// deleted at shut-down with the other single instances, which destroys
// every spare machine. A spare machine keeps whatever its last borrower left
// in it.
class TempVmManager : public Singleton<TempVmManager> {
public:
  ~TempVmManager() override;

  // A spare machine's ID, or a new machine's; the null ID when no machine
  // can be made.
  int16_t get();
  // Gives the machine back (the null ID is not kept).
  void release(int16_t id);
  size_t spareCount() const { return mSpare.size(); }

private:
  friend class Singleton<TempVmManager>;
  TempVmManager() = default;

  std::deque<int16_t> mSpare;
};

#endif
