#ifndef QV_VM_POOLREFERENCE_H
#define QV_VM_POOLREFERENCE_H

#include <cstdint>

// The handle of one heap block: a 1-based index into the pool's reference
// table. 0 means no block; the pool never hands it out.
using PoolReference = uint32_t;

constexpr PoolReference kNoPoolReference = 0;

#endif
