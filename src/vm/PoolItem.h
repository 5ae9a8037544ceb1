#ifndef QV_VM_POOLITEM_H
#define QV_VM_POOLITEM_H

#include <cstdint>

// One block of a heap pool: a run of items that is either free (refcount 0)
// or allocated (refcount = the references held to it).
struct PoolItem {
  int32_t length;
  int32_t offset;
  int32_t refcount;
};

#endif
